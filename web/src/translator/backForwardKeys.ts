// The keys and mouse buttons of back and forward: Ctrl or Cmd with "[" and
// "]" (never with Shift or Alt), and the mouse's back and forward buttons.

import { useEffect } from 'react';

export type Move = 'back' | 'forward';

export function keyMove(e: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>): Move | undefined {
  if (!(e.ctrlKey || e.metaKey) || e.shiftKey || e.altKey) return undefined;
  if (e.key === '[') return 'back';
  if (e.key === ']') return 'forward';
  return undefined;
}

export function mouseMove(e: Pick<MouseEvent, 'button'>): Move | undefined {
  if (e.button === 3) return 'back';
  if (e.button === 4) return 'forward';
  return undefined;
}

export function useBackForwardKeys(move: (m: Move) => void): void {
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      const m = keyMove(e);
      if (!m) return;
      e.preventDefault();
      move(m);
    };
    const onMouseUp = (e: MouseEvent) => {
      const m = mouseMove(e);
      if (!m) return;
      e.preventDefault();
      move(m);
    };
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('mouseup', onMouseUp);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('mouseup', onMouseUp);
    };
  }, [move]);
}
