// Where the dictionary card stands: centred on its link and kept 12 px from
// the window's sides, under the link when there is room for it, else above.

export const CARD_WIDTH = 320;
const MARGIN = 12;
const GAP = 9;

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export function placeCard(link: Box, cardHeight: number, viewport: { width: number; height: number }) {
  const width = Math.min(CARD_WIDTH, viewport.width - 2 * MARGIN);
  const centred = (link.left + link.right) / 2 - width / 2;
  const left = Math.max(MARGIN, Math.min(centred, viewport.width - MARGIN - width));
  const roomBelow = viewport.height - link.bottom;
  const top = roomBelow >= cardHeight + MARGIN ? link.bottom + GAP : Math.max(MARGIN, link.top - GAP - cardHeight);
  return { left, top, width };
}
