// What the translator page does when its window loses the focus: it has the
// native side remember the window that took the focus (where a translation
// is later inserted), and, unless the window is pinned, hides itself 50 ms
// later when the settings ask for it; the focus coming back in time cancels
// the hide.

import { useEffect, useRef } from 'react';
import { commands } from '../bindings';
import { pageState } from '../page/pageState';
import type { Settings } from '../settings/settingKeys';
import { currentWindow, isDesktopShell, type Unlisten } from '../shell';

export const autoHideDelayMs = 50;

export function followFocus(autoHide: () => boolean): Promise<Unlisten> {
  let pendingHide: ReturnType<typeof setTimeout> | undefined;
  return currentWindow().onFocusChanged(({ payload: focused }) => {
    clearTimeout(pendingHide);
    pendingHide = undefined;
    if (focused) return;
    commands.rememberActiveWindowCommand().catch((e) => console.error('remember_active_window_command failed', e));
    if (pageState.get('pinned') || !autoHide()) return;
    pendingHide = setTimeout(() => {
      commands.hideTranslatorWindow().catch((e) => console.error('hide_translator_window failed', e));
    }, autoHideDelayMs);
  });
}

export function useFocusLoss(settings: Settings | undefined): void {
  const autoHide = useRef(false);
  autoHide.current = settings?.autoHideWindowWhenOutOfFocus === true;
  useEffect(() => {
    if (!isDesktopShell()) return;
    const stop = followFocus(() => autoHide.current);
    stop.catch((e) => console.error('cannot follow the window focus', e));
    return () => void stop.then((unlisten) => unlisten()).catch(() => undefined);
  }, []);
}
