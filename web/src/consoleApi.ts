// Handles for the web view's console: the request-timing history
// (`__translatePerf`), and `__pageServices` with the stream client, the
// settings store, language detection, the prompt builder, the
// language-model engines, the hotkey registration and the browser database
// (loaded on first use, so that its library stays out of the first page's
// bundle), to try a service or a setting by hand from any window. The
// end-to-end tests drive the page through the same handles.

import { chooseTargetLanguage, detectLanguage } from './lang';
import { makeEngine } from './engines/registry';
import { registerAllHotkeys } from './hotkeys/registerHotkeys';
import { installPerfGlobal } from './perf/perfTrace';
import { builtinActions, translate } from './prompts';
import { getSettings, saveSettings } from './settings/store';
import { streamRequest } from './stream/streamRequest';

const pageServices = {
  streamRequest,
  getSettings,
  saveSettings,
  detectLanguage,
  chooseTargetLanguage,
  builtinActions,
  translate,
  makeEngine,
  registerAllHotkeys,
  browserDatabase: () => import('./db'),
};

declare global {
  interface Window {
    __pageServices?: typeof pageServices;
  }
}

export function installConsoleApi(): void {
  installPerfGlobal();
  window.__pageServices = pageServices;
}
