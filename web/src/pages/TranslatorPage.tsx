// The translator window's page: the translator view, handed every new text
// of the native side. Its window keeps its size but never its position, and
// comes up when the page loads unless the program starts at login. It
// registers the desktop-wide hotkeys once it mounts and again after a save
// of the settings, runs the writing assistant's loop and, on losing the
// focus, remembers the window that took it and, unless pinned, may hide
// itself.

import { useEffect, useState } from 'react';
import { startMonitoring } from '../analytics/startMonitoring';
import { registerAllHotkeys } from '../hotkeys/registerHotkeys';
import { ImageInputTools } from '../ocr/ImageInputTools';
import { PageFrame } from '../page/PageFrame';
import { usePinned } from '../page/usePinned';
import { useWindowState } from '../page/useWindowState';
import type { Settings } from '../settings/settingKeys';
import { useSettings } from '../settings/useSettings';
import { isDesktopShell } from '../shell';
import { setExternalText } from '../translator/externalText';
import { TranslatorView } from '../translator/TranslatorView';
import { useWritingLoop } from '../writing/useWritingLoop';
import { useFocusLoss } from './focusLoss';
import { PageRoot } from './PageRoot';
import { useRestoreShowsWindow } from './restoreShowsWindow';
import { useTranslatorSignals } from './translatorSignals';

function TranslatorWindowState({ show }: { show: boolean }) {
  useWindowState({ position: false, size: true, show });
  return null;
}

// A refused row is left unhandled: it reaches the page's failure hook.
const registerHotkeysAfterSave = (before: Settings) => void registerAllHotkeys(before);

export function TranslatorPage() {
  const { settings } = useSettings();
  const [pinned] = usePinned();
  const [settingsShown, setSettingsShown] = useState(false);
  const { viewKey, showSettings } = useTranslatorSignals(setExternalText);
  useEffect(() => {
    if (isDesktopShell()) void registerAllHotkeys();
  }, []);
  useEffect(startMonitoring, []);
  useWritingLoop(settings);
  useFocusLoss(settings, pinned);
  useRestoreShowsWindow();
  return (
    <PageFrame isTranslatorWindow windowsTitlebarDisableDarkMode={settingsShown}>
      {settings && <TranslatorWindowState show={!settings.runAtStartup} />}
      <PageRoot label="translator">
        <TranslatorView
          uuid={viewKey}
          showLogo={false}
          showSettingsIcon
          showSettings={showSettings}
          autoFocus
          defaultShowSettings
          editorRows={10}
          containerStyle={settings?.enableBackgroundBlur ? undefined : { paddingTop: '26px' }}
          onSettingsSave={registerHotkeysAfterSave}
          onSettingsShow={setSettingsShown}
          imageInput={(seam) => <ImageInputTools seam={seam} />}
        />
      </PageRoot>
    </PageFrame>
  );
}
