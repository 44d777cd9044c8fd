// The quick translator's page content: every "quick-translator-shown" mounts
// a fresh panel (the old one cancels its runs as it goes), a window already
// shown before the subscription gets its first panel too, and Escape hides
// the window.

import { useEffect, useState } from 'react';
import { commands } from '../bindings';
import { currentWindow, isDesktopShell, listen } from '../shell';
import { QuickTranslatorPanel } from './QuickTranslatorPanel';

const hide = () => void commands.hideQuickTranslatorWindow().catch((e) => console.error(e));
const readContext = (wide: boolean) => (wide ? commands.readAxContextWide() : commands.readAxContextNarrow());

export function QuickTranslatorView() {
  const [shows, setShows] = useState(0);
  useEffect(() => {
    document.body.style.margin = '0';
    document.body.style.background = 'transparent';
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.key === 'Escape') hide();
    };
    document.addEventListener('keydown', onKeyDown);
    let mounted = true;
    const stop = isDesktopShell()
      ? listen('quick-translator-shown', () => setShows((n) => n + 1)).then(async (unlisten) => {
          const visible = await currentWindow()
            .isVisible()
            .catch(() => false);
          if (visible && mounted) setShows((n) => Math.max(n, 1));
          return unlisten;
        })
      : undefined;
    stop?.catch((e) => console.error('cannot listen for the quick translator being shown', e));
    return () => {
      mounted = false;
      document.removeEventListener('keydown', onKeyDown);
      void stop?.then((unlisten) => unlisten()).catch(() => undefined);
    };
  }, []);
  return shows > 0 ? <QuickTranslatorPanel key={shows} readContext={readContext} hide={hide} /> : null;
}
