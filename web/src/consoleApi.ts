// Handles for the web view's console: the request-timing history
// (`__translatePerf`), and `__pageServices` with the stream client and the
// settings store, to try a service or a setting by hand from any window. The
// end-to-end tests drive the page through the same handles.

import { installPerfGlobal } from './perf/perfTrace';
import { getSettings, saveSettings } from './settings/store';
import { streamRequest } from './stream/streamRequest';

const pageServices = { streamRequest, getSettings, saveSettings };

declare global {
  interface Window {
    __pageServices?: typeof pageServices;
  }
}

export function installConsoleApi(): void {
  installPerfGlobal();
  window.__pageServices = pageServices;
}
