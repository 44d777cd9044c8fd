// The page entry of every window: the guard of link clicks before anything
// can render a link, the interface texts, the page-wide error hooks, then the
// view registered for this window's label.

import './page/mantineStyles';
import { StrictMode, Suspense } from 'react';
import { createRoot } from 'react-dom/client';
import { installErrorHooks } from './analytics/errorHooks';
import { installConsoleApi } from './consoleApi';
import { initI18n } from './i18n/setup';
import { installLinkGuard } from './page/linkClicks';
import { pagesByLabel } from './pages/pagesByLabel';
import { followConfigUpdates, isDesktopBuild } from './settings/store';
import { currentWindowLabel, isDesktopShell, openExternal } from './shell';

async function start() {
  installLinkGuard((address) => (isDesktopShell() ? openExternal(address) : Promise.resolve()));
  await initI18n();
  installErrorHooks();
  installConsoleApi();
  if (isDesktopBuild()) void followConfigUpdates();
  const View = pagesByLabel[currentWindowLabel()];
  // Nothing shows while the view's chunk loads: no page has a loading state of its own.
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <Suspense fallback={null}>{View ? <View /> : null}</Suspense>
    </StrictMode>,
  );
}

void start();
