// A history entry restored while the translator window is hidden would land
// in a page nobody sees: the translator window shows and focuses itself on
// "history:restore", so the restore is never lost.

import { useEffect } from 'react';
import { currentWindow, isDesktopShell, listen } from '../shell';

export async function showOwnWindow(): Promise<void> {
  const own = currentWindow();
  await own.show();
  await own.setFocus();
}

export function useRestoreShowsWindow(): void {
  useEffect(() => {
    if (!isDesktopShell()) return;
    const stop = listen('history:restore', () => {
      showOwnWindow().catch((e: unknown) => console.error('showing the translator window for a restore failed:', e));
    });
    stop.catch((e: unknown) => console.error('cannot listen for history restores', e));
    return () => void stop.then((unlisten) => unlisten()).catch(() => undefined);
  }, []);
}
