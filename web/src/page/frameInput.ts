// Input handling of the page frame: Ctrl+, (or Command+,) for the settings
// panel, and links to http(s) addresses opened in the user's browser.

import type { MouseEvent } from 'react';

export function isSettingsShortcut(e: KeyboardEvent): boolean {
  return e.key === ',' && (e.ctrlKey || e.metaKey);
}

// Only a click on the link element itself counts, not on an element inside it.
export function externalLinkOf(e: MouseEvent): string | undefined {
  const target = e.target as Element | null;
  if (!(target instanceof HTMLAnchorElement)) return undefined;
  return target.href.startsWith('http') ? target.href : undefined;
}
