// The pin state of the page, kept in pageState and mirrored to the native
// side: a change made here is announced with "pinned-from-window-event"; a
// change made from the tray arrives as "pinned-from-tray-event" and is stored
// without announcing anything.

import { useCallback, useEffect } from 'react';
import { events } from '../bindings';
import { isDesktopShell } from '../shell';
import { pageState, usePageState } from './pageState';

export function setPinned(update: (old: boolean) => boolean): void {
  const pinned = pageState.set('pinned', update);
  if (isDesktopShell()) void events.pinnedFromWindowEvent.emit({ pinned }).catch((e) => console.error(e));
}

export function usePinned(): [boolean, (update: (old: boolean) => boolean) => void] {
  const [pinned] = usePageState('pinned');

  useEffect(() => {
    if (!isDesktopShell()) return;
    const stop = events.pinnedFromTrayEvent.listen(({ payload }) => pageState.set('pinned', payload.pinned));
    stop.catch((e) => console.error(e));
    return () => void stop.then((unlisten) => unlisten()).catch(() => undefined);
  }, []);

  return [pinned, useCallback(setPinned, [])];
}
