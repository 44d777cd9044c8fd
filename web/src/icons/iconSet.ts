// The whole Material icon set, loaded once and only when first asked for: it
// is a module of some 2 MB that the page's first script must not carry.

import type { ComponentType } from 'react';

export type Icon = ComponentType<{ size?: number | string }>;

let fullSet: Promise<Record<string, Icon>> | undefined;

export const loadIconSet = () => (fullSet ??= import('react-icons/md') as unknown as Promise<Record<string, Icon>>);

// Every icon name of the set that contains the search, without regard to case.
export function iconNamesMatching(names: readonly string[], search: string): string[] {
  const wanted = search.trim().toLowerCase();
  return wanted ? names.filter((name) => name.toLowerCase().includes(wanted)) : [...names];
}

// The names in rows of `columns`, the last one partly filled.
export function iconRows(names: readonly string[], columns: number): string[][] {
  const rows: string[][] = [];
  for (let at = 0; at < names.length; at += columns) rows.push(names.slice(at, at + columns));
  return rows;
}
