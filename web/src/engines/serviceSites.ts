// Fixed addresses of the services whose address the user cannot set, and the
// browser identification texts the engines send. Every address here lies in
// the HTTP scope of app/capabilities.json, which the model listings and the
// web-session requests pass through. Moonshot's and DeepSeek's listings go
// through the web view's own fetch, so their hosts are also in the pages'
// content-security policy (app/app.json).

export const fixedBases = {
  miniMax: 'https://api.minimax.io',
  moonshot: 'https://api.moonshot.cn',
  deepSeek: 'https://api.deepseek.com',
  cerebras: 'https://api.cerebras.ai',
  teamoRouter: 'https://api.teamorouter.com',
  openRouter: 'https://openrouter.ai/api',
  cohere: 'https://api.cohere.com',
};

export const webSites = {
  kimi: 'https://kimi.moonshot.cn',
  chatglm: 'https://chatglm.cn',
  chatgpt: 'https://chatgpt.com',
};

// Sent by the OpenAI-compatible engines and the ChatGPT web session.
export const desktopBrowserAgent =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36';

// Sent by Claude, Gemini and the Kimi and ChatGLM web sessions.
export const edgeBrowserAgent =
  'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/91.0.4472.77 Safari/537.36 Edg/91.0.864.41';
