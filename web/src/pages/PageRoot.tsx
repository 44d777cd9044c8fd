// The root element of a window's view, named after its label.

import type { ReactNode } from 'react';

export function PageRoot({ label, children }: { label: string; children?: ReactNode }) {
  return <main data-page={label}>{children}</main>;
}
