// The shown and never-display flags of the promotions: in local storage,
// shared by every window, and mirrored in the page's state so that every
// control of a page agrees at once. A control takes the page's value first,
// then the stored one.

import { pageState, usePageState } from '../page/pageState';

export const LAST_SHOW_KEY = 'promotion:last-show-timestamp';
const showedKey = (id: string) => `promotion:${id}:showed`;
const neverDisplayKey = (id: string) => `promotion:${id}:never_display`;
export const DOT_QUIET_MS = 30 * 60 * 1000;

export function isShowed(id: string): boolean {
  return Boolean(pageState.get('promotionShowedMap')[id]) || localStorage.getItem(showedKey(id)) === 'true';
}

export function isNeverDisplay(id: string): boolean {
  return Boolean(pageState.get('promotionNeverDisplayMap')[id]) || localStorage.getItem(neverDisplayKey(id)) === 'true';
}

export function markShowed(id: string, now = Date.now()): void {
  localStorage.setItem(showedKey(id), 'true');
  localStorage.setItem(LAST_SHOW_KEY, new Date(now).toISOString());
  pageState.set('promotionShowedMap', (map) => (map[id] ? map : { ...map, [id]: true }));
}

export function markNeverDisplay(id: string): void {
  localStorage.setItem(neverDisplayKey(id), 'true');
  pageState.set('promotionNeverDisplayMap', (map) => ({ ...map, [id]: true }));
}

// True when no promotion was marked as shown in the last 30 minutes.
export function quietTimePassed(now = Date.now()): boolean {
  const last = localStorage.getItem(LAST_SHOW_KEY);
  if (last === null) return true;
  const at = Date.parse(last);
  return Number.isNaN(at) || now - at > DOT_QUIET_MS;
}

// The flags of one promotion, re-read whenever the page's maps change.
export function usePromotionFlags(id: string | undefined): { showed: boolean; neverDisplay: boolean } {
  usePageState('promotionShowedMap');
  usePageState('promotionNeverDisplayMap');
  return { showed: id ? isShowed(id) : false, neverDisplay: id ? isNeverDisplay(id) : false };
}
