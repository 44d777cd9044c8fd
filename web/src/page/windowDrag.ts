// Moving a window by pressing the primary button on a header's own surface;
// a press on one of its controls stays with that control.

import type { MouseEvent } from 'react';
import { currentWindow, isDesktopShell } from '../shell';

const controls = 'input, textarea, button, a, label, [role="combobox"], [role="listbox"], [role="button"]';

export function dragWindowFrom(e: MouseEvent, failure: string): void {
  if (e.button !== 0 || !isDesktopShell()) return;
  if ((e.target as HTMLElement).closest(controls)) return;
  currentWindow()
    .startDragging()
    .catch((error: unknown) => console.error(failure, error));
}
