// A header that drags its undecorated window, except from its controls.

import type { MouseEvent } from 'react';
import { currentWindow } from '../shell';

export function dragWindow(e: MouseEvent) {
  if (e.button !== 0 || (e.target as Element).closest('button')) return;
  void currentWindow().startDragging().catch(() => undefined);
}
