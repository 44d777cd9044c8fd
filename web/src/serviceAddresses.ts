// Public addresses of the remote services that the pages call or link to,
// taken from app/endpoints.json when the front end is built (see
// vite.config.ts). The desktop shell hands the pages the same file's
// addresses as the program runs (window.__QUOLVA_INTERNALS__.addresses), so
// an address replaced at run time (tests point them at loopback servers)
// reaches the pages as it reaches the native side.

declare const __SERVICE_ADDRESSES__: {
  openaiApi: string;
  geminiApi: string;
  groqApi: string;
  claudeApi: string;
  // The dictionary card's entries of English words.
  dictionaryApi: string;
  // The web service whose trace path tells the caller's country.
  openaiTrace: string;
  // Pages that the translator view links to.
  openaiSupportedCountries: string;
  chatgptFaq: string;
  chatgptFaqZh: string;
  chatgptLogin: string;
  kimiTutorial: string;
  chatglmTutorial: string;
  // The geo-IP document that the proxy test reads through the proxy.
  geoIp: string;
  // Services whose address the user cannot set.
  miniMaxApi: string;
  moonshotApi: string;
  deepSeekApi: string;
  cerebrasApi: string;
  teamoRouterApi: string;
  openRouterApi: string;
  cohereApi: string;
  // Web sessions.
  kimiWeb: string;
  chatglmWeb: string;
  chatgptWeb: string;
  // The web language detectors.
  baiduDetect: string;
  googleDetect: string;
  bingAuth: string;
  bingDetect: string;
  // Pages that the settings form links to.
  kimiTutorialZh: string;
  ollamaHome: string;
  ollamaModels: string;
  clipExtension: string;
  releaseNotes: string;
  keyPageOpenAI: string;
  keyPageAzure: string;
  keyPageGroq: string;
  keyPageClaude: string;
  keyPageGemini: string;
  keyPageCohere: string;
  keyPageDeepSeek: string;
  keyPageMiniMax: string;
  keyPageMoonshot: string;
  keyPageCerebras: string;
  keyPageTeamoRouter: string;
  keyPageOpenRouter: string;
  // The promotions feed of the settings form and the translator's dot.
  promotions: string;
  // The error-reporting service: its ingest origin and the project number as the path.
  errorReporting: string;
  // The web-analytics service's collection address.
  webAnalytics: string;
};

const builtIn = __SERVICE_ADDRESSES__;

export type ServiceAddresses = typeof builtIn;

declare global {
  interface Window {
    __QUOLVA_INTERNALS__?: { label?: string; addresses?: Record<string, unknown> };
  }
}

function runTimeAddresses(): Partial<ServiceAddresses> {
  const given = typeof window === 'undefined' ? undefined : window.__QUOLVA_INTERNALS__?.addresses;
  if (!given || typeof given !== 'object') return {};
  return Object.fromEntries(
    Object.keys(builtIn)
      .filter((name) => typeof given[name] === 'string' && given[name])
      .map((name) => [name, given[name]]),
  ) as Partial<ServiceAddresses>;
}

export const serviceAddresses: ServiceAddresses = { ...builtIn, ...runTimeAddresses() };
