// Addresses of the services whose address the user cannot set (from
// app/endpoints.json), and the browser identification texts the engines
// send. Each address is also an entry of the HTTP scope of
// app/capabilities.json, which the model listings and the web-session
// requests pass through. Moonshot's and DeepSeek's listings go through the
// web view's own fetch, so their hosts are also in the pages'
// content-security policy (app/app.json).

import { serviceAddresses } from '../serviceAddresses';

export const fixedBases = {
  miniMax: serviceAddresses.miniMaxApi,
  moonshot: serviceAddresses.moonshotApi,
  deepSeek: serviceAddresses.deepSeekApi,
  cerebras: serviceAddresses.cerebrasApi,
  teamoRouter: serviceAddresses.teamoRouterApi,
  openRouter: serviceAddresses.openRouterApi,
  cohere: serviceAddresses.cohereApi,
};

export const webSites = {
  kimi: serviceAddresses.kimiWeb,
  chatglm: serviceAddresses.chatglmWeb,
  chatgpt: serviceAddresses.chatgptWeb,
};

// Sent by the OpenAI-compatible engines and the ChatGPT web session.
export const desktopBrowserAgent =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36';

// Sent by Claude, Gemini and the Kimi and ChatGLM web sessions.
export const edgeBrowserAgent =
  'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/91.0.4472.77 Safari/537.36 Edg/91.0.864.41';
