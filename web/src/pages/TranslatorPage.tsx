// The translator window's page. Its window keeps its size but never its
// position, and comes up when the page loads unless the program starts at
// login. It registers the desktop-wide hotkeys once it mounts, runs the
// writing assistant's loop and, on losing the focus, remembers the window
// that took it and, unless pinned, may hide itself.

import { useEffect } from 'react';
import { registerAllHotkeys } from '../hotkeys/registerHotkeys';
import { PageFrame } from '../page/PageFrame';
import { usePinned } from '../page/usePinned';
import { useWindowState } from '../page/useWindowState';
import { useSettings } from '../settings/useSettings';
import { isDesktopShell } from '../shell';
import { useWritingLoop } from '../writing/useWritingLoop';
import { useFocusLoss } from './focusLoss';
import { PageRoot } from './PageRoot';

function TranslatorWindowState({ show }: { show: boolean }) {
  useWindowState({ position: false, size: true, show });
  return null;
}

export function TranslatorPage() {
  const { settings } = useSettings();
  useEffect(() => {
    // A refused row is left unhandled: it reaches the page's failure hook.
    if (isDesktopShell()) void registerAllHotkeys();
  }, []);
  const [pinned] = usePinned();
  useWritingLoop(settings);
  useFocusLoss(settings, pinned);
  return (
    <PageFrame isTranslatorWindow>
      {settings && <TranslatorWindowState show={!settings.runAtStartup} />}
      <PageRoot label="translator" />
    </PageFrame>
  );
}
