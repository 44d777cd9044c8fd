// How many action buttons fit in the header, and which actions they show:
// the rest go to the more-actions menu. A selected action beyond the shown
// ones takes the last place, and the action it displaces leads the menu.

import type { Action } from '../../prompts';

export const MIN_ACTIONS = 1;
export const MAX_ACTIONS = 7;
export const INITIAL_ACTIONS = 4;
// The width a selected button is assumed to take when it cannot be found.
export const SELECTED_BUTTON_FALLBACK = 105;

export interface HeaderWidths {
  header: number;
  languageGroup: number;
  logoShown: boolean;
  // Absent when no action is selected; null when its button cannot be found.
  selectedButton?: number | null;
}

// The count before it is held between 1 and 7 (the product name hides when it is 0 or less).
export function rawActionCount({ header, languageGroup, logoShown, selectedButton }: HeaderWidths): number {
  const selected = selectedButton !== undefined;
  const selectedWidth = selected ? (selectedButton ?? SELECTED_BUTTON_FALLBACK) : 0;
  const room = header - 32 - (logoShown ? 131 : 0) - languageGroup - 10 - selectedWidth;
  return Math.floor(room / 37) + (selected ? 1 : 0);
}

export const visibleActionCount = (widths: HeaderWidths) =>
  Math.min(MAX_ACTIONS, Math.max(MIN_ACTIONS, rawActionCount(widths)));

export function splitActions(actions: Action[], selected: Action | undefined, count: number) {
  const shown = actions.slice(0, count);
  const rest = actions.slice(count);
  const at = selected ? rest.findIndex((a) => a.id === selected.id) : -1;
  if (at < 0 || !shown.length) return { shown, menu: rest };
  const displaced = shown[shown.length - 1];
  return {
    shown: [...shown.slice(0, -1), rest[at]],
    menu: [displaced, ...rest.slice(0, at), ...rest.slice(at + 1)],
  };
}
