// The translator window's page. Its window keeps its size but never its
// position, and comes up when the page loads unless the program starts at login.

import { PageFrame } from '../page/PageFrame';
import { useWindowState } from '../page/useWindowState';
import { useSettings } from '../settings/useSettings';
import { PageRoot } from './PageRoot';

function TranslatorWindowState({ show }: { show: boolean }) {
  useWindowState({ position: false, size: true, show });
  return null;
}

export function TranslatorPage() {
  const { settings } = useSettings();
  return (
    <PageFrame isTranslatorWindow>
      {settings && <TranslatorWindowState show={!settings.runAtStartup} />}
      <PageRoot label="translator" />
    </PageFrame>
  );
}
