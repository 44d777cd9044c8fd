// What the translator page does when its window loses the focus: it has the
// native side remember the window that took the focus (where a translation
// is later inserted), and, unless the window is pinned, hides itself 50 ms
// later when the settings ask for it; the focus coming back in time cancels
// the hide.

import { useEffect, useRef } from 'react';
import { commands } from '../bindings';
import type { Settings } from '../settings/settingKeys';
import { currentWindow, isDesktopShell, type Unlisten } from '../shell';

export const autoHideDelayMs = 50;

// `hides` tells, at the moment the focus goes, whether the window hides itself.
export function followFocus(hides: () => boolean): Promise<Unlisten> {
  let pendingHide: ReturnType<typeof setTimeout> | undefined;
  return currentWindow().onFocusChanged(({ payload: focused }) => {
    clearTimeout(pendingHide);
    pendingHide = undefined;
    if (focused) return;
    commands.rememberActiveWindowCommand().catch((e) => console.error('remember_active_window_command failed', e));
    if (!hides()) return;
    pendingHide = setTimeout(() => {
      commands.hideTranslatorWindow().catch((e) => console.error('hide_translator_window failed', e));
    }, autoHideDelayMs);
  });
}

export function useFocusLoss(settings: Settings | undefined, pinned: boolean): void {
  const hides = useRef(false);
  hides.current = !pinned && settings?.autoHideWindowWhenOutOfFocus === true;
  useEffect(() => {
    if (!isDesktopShell()) return;
    const stop = followFocus(() => hides.current);
    stop.catch((e) => console.error('cannot follow the window focus', e));
    return () => void stop.then((unlisten) => unlisten()).catch(() => undefined);
  }, []);
}
