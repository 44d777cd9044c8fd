// The interface texts: eight tables under the namespace "translation", looked
// up by whole keys (never split at ":" or "."), English as the fallback, and
// the start-up language detected from the browser without storing it.

import i18next, { type BackendModule, type InitOptions, type i18n as I18n } from 'i18next';
import LanguageDetector from 'i18next-browser-languagedetector';
import { initReactI18next } from 'react-i18next';
import en from './locales/en.json';

type TextTable = Record<string, string>;

// Only English, the fallback, is part of the first script; every other table
// is a chunk of its own. i18next loads a language's table before it switches
// to it, so a language picked in the settings applies with its texts.
const laterTables: Record<string, () => Promise<{ default: TextTable }>> = {
  'zh-Hans': () => import('./locales/zh-Hans.json'),
  'zh-Hant': () => import('./locales/zh-Hant.json'),
  ja: () => import('./locales/ja.json'),
  ko: () => import('./locales/ko.json'),
  th: () => import('./locales/th.json'),
  tr: () => import('./locales/tr.json'),
  'pt-BR': () => import('./locales/pt-BR.json'),
};

export const textTableCodes = ['en', ...Object.keys(laterTables)];

export function loadTextTable(code: string): Promise<TextTable> {
  if (code === 'en') return Promise.resolve(en);
  const load = laterTables[code];
  return load ? load().then((module) => module.default) : Promise.resolve({});
}

// A language without a table of its own (a region variant, an unknown code)
// gets an empty one, so that its lookups fall through to the next language.
export const textTableBackend: BackendModule = {
  type: 'backend',
  init() {},
  read(language, _namespace, callback) {
    loadTextTable(language).then(
      (table) => callback(null, table),
      (e: unknown) => callback(e instanceof Error ? e : new Error(String(e)), false),
    );
  },
};

// For an i18next instance that uses textTableBackend.
export const i18nOptions: InitOptions = {
  resources: { en: { translation: en } },
  partialBundledLanguages: true,
  ns: ['translation'],
  defaultNS: 'translation',
  fallbackLng: 'en',
  keySeparator: false,
  nsSeparator: false,
  interpolation: { escapeValue: false },
};

// The page's language attribute follows the interface language, so that
// the web view picks the right glyphs for Chinese, Japanese and Korean text.
export function initI18n(): Promise<I18n> {
  i18next.on('languageChanged', (lng) => document.documentElement.setAttribute('lang', lng));
  return i18next
    .use(textTableBackend)
    .use(LanguageDetector)
    .use(initReactI18next)
    .init({
      ...i18nOptions,
      detection: {
        order: ['querystring', 'cookie', 'localStorage', 'sessionStorage', 'navigator', 'htmlTag'],
        caches: [],
      },
    })
    .then(() => i18next);
}
