import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { ocrAssets } from './buildPlugins/ocrAssets';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

// The public addresses of the services the pages use come from the program's
// one file of remote addresses; only these names reach the page, and of the
// keys only the two that every page of the error-reporting and web-analytics
// services publishes anyway.
const { addresses, keys } = JSON.parse(readFileSync(resolve(import.meta.dirname, '../app/endpoints.json'), 'utf8'));
const pageAddressNames = [
  'openaiApi',
  'geminiApi',
  'groqApi',
  'claudeApi',
  'dictionaryApi',
  'openaiTrace',
  'openaiSupportedCountries',
  'chatgptFaq',
  'chatgptFaqZh',
  'chatgptLogin',
  'kimiTutorial',
  'chatglmTutorial',
  'geoIp',
  'miniMaxApi',
  'moonshotApi',
  'deepSeekApi',
  'cerebrasApi',
  'teamoRouterApi',
  'openRouterApi',
  'cohereApi',
  'kimiWeb',
  'chatglmWeb',
  'chatgptWeb',
  'baiduDetect',
  'googleDetect',
  'bingAuth',
  'bingDetect',
  'kimiTutorialZh',
  'ollamaHome',
  'ollamaModels',
  'clipExtension',
  'releaseNotes',
  'keyPageOpenAI',
  'keyPageAzure',
  'keyPageGroq',
  'keyPageClaude',
  'keyPageGemini',
  'keyPageCohere',
  'keyPageDeepSeek',
  'keyPageMiniMax',
  'keyPageMoonshot',
  'keyPageCerebras',
  'keyPageTeamoRouter',
  'keyPageOpenRouter',
  'promotions',
  'errorReporting',
  'webAnalytics',
];
const serviceAddresses = Object.fromEntries(pageAddressNames.map((name) => [name, addresses[name]]));
const monitoringKeys = {
  errorReportingPublicKey: keys.errorReportingPublicKey,
  webAnalyticsMeasurementId: keys.webAnalyticsMeasurementId,
};

// One icon of the Material set as a module of its own ("md-icon:MdCode"): the
// set is a single module of some 2 MB, which a page that shows a few icons
// at once must not carry; the whole set loads lazily for icons that users
// pick by name.
function materialIconModules(): Plugin {
  const prefix = 'md-icon:';
  let source: string | undefined;
  return {
    name: 'material-icon-modules',
    enforce: 'pre',
    resolveId: (id) => (id.startsWith(prefix) ? `\0${id}` : undefined),
    load(id) {
      if (!id.startsWith(`\0${prefix}`)) return undefined;
      const name = id.slice(prefix.length + 1);
      source ??= readFileSync(resolve(import.meta.dirname, 'node_modules/react-icons/md/index.mjs'), 'utf8');
      const found = new RegExp(`export function ${name} \\(props\\) \\{\\s*return GenIcon\\((.*)\\)\\(props\\);`).exec(source);
      if (!found) throw new Error(`react-icons/md has no icon ${name}`);
      return `import { GenIcon } from 'react-icons/lib';\nexport default GenIcon(${found[1]});\n`;
    },
  };
}

// KaTeX's style sheet offers each font as woff2, woff and ttf; the web view
// takes woff2, so only those are embedded.
function katexWoff2Only(): Plugin {
  return {
    name: 'katex-woff2-only',
    enforce: 'pre',
    transform(code, id) {
      if (!/[\\/]katex[\\/]dist[\\/]katex(\.min)?\.css$/.test(id)) return undefined;
      return code.replace(/,\s*url\([^)]*\.(?:woff|ttf)\)\s*format\("(?:woff|truetype)"\)/g, '');
    },
  };
}

// The pages live under pages/ so that the embedded table has no "/index.html"
// key: every window loads "/pages/index.html" by its full path.
export default defineConfig({
  plugins: [materialIconModules(), katexWoff2Only(), react(), ocrAssets()],
  define: { __SERVICE_ADDRESSES__: JSON.stringify(serviceAddresses), __MONITORING_KEYS__: JSON.stringify(monitoringKeys) },
  base: '/',
  server: { port: 3333, strictPort: true },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    // WebKit fetches a module again after its modulepreload link: the view
    // chunks load through import() alone.
    modulePreload: false,
    rolldownOptions: {
      input: {
        index: resolve(import.meta.dirname, 'pages/index.html'),
        dummy: resolve(import.meta.dirname, 'pages/dummy.html'),
      },
      output: {
        hashCharacters: 'hex',
        entryFileNames: 'assets/[name]-[hash:8].js',
        chunkFileNames: 'assets/[name]-[hash:8].js',
        assetFileNames: 'assets/[name]-[hash:8][extname]',
      },
    },
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
  },
});
