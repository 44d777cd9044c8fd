// Restores and persists the geometry of the window the page runs in: with
// `position`, its outer position; with `size`, its size (raised to the
// floors); with `show`, the window is brought up after the restore, also when
// the restore failed. A geometry that is not persisted is forgotten.

import { useEffect } from 'react';
import { currentWindow, physicalPosition, physicalSize, type Unlisten } from '../shell';
import {
  geometryKeys,
  positionToRestore,
  readRecord,
  sizeToRestore,
  type StoredPosition,
  type StoredSize,
} from './windowGeometry';

export interface WindowStateFlags {
  position: boolean;
  size: boolean;
  show: boolean;
}

async function restore({ position, size }: WindowStateFlags) {
  const win = currentWindow();
  const keys = geometryKeys(win.label);
  if (position) {
    const p = positionToRestore(readRecord<StoredPosition>(localStorage, keys.position));
    if (p === 'centre') await win.center();
    else await win.setPosition(physicalPosition(p.x, p.y));
  } else {
    localStorage.removeItem(keys.position);
  }
  if (size) {
    const stored = readRecord<StoredSize>(localStorage, keys.size);
    if (stored) {
      const s = sizeToRestore(stored);
      await win.setSize(physicalSize(s.width, s.height));
    }
  } else {
    localStorage.removeItem(keys.size);
  }
}

async function bringUp() {
  const win = currentWindow();
  await win.unminimize();
  await win.setFocus();
  await win.show();
}

export function useWindowState({ position, size, show }: WindowStateFlags): void {
  useEffect(() => {
    restore({ position, size, show })
      .catch((e) => console.error('window state restore failed', e))
      .then(() => (show ? bringUp() : undefined))
      .catch((e) => console.error(e))
      // Tells a script driving the page that the window will not move or come up again by itself.
      .finally(() => (document.documentElement.dataset.windowState = 'restored'));
  }, [position, size, show]);

  useEffect(() => {
    const win = currentWindow();
    const keys = geometryKeys(win.label);
    const listening: Promise<Unlisten>[] = [];
    if (position)
      listening.push(win.onMoved(({ payload }) => localStorage.setItem(keys.position, JSON.stringify({ x: payload.x, y: payload.y }))));
    if (size)
      listening.push(
        win.onResized(({ payload }) =>
          localStorage.setItem(keys.size, JSON.stringify({ width: payload.width, height: payload.height })),
        ),
      );
    for (const l of listening) l.catch((e) => console.error(e));
    return () => {
      for (const l of listening) void l.then((unlisten) => unlisten()).catch(() => undefined);
    };
  }, [position, size]);
}
