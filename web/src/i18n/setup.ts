// The interface texts: eight tables under the namespace "translation", looked
// up by whole keys (never split at ":" or "."), English as the fallback, and
// the start-up language detected from the browser without storing it.

import i18next, { type InitOptions, type i18n as I18n } from 'i18next';
import LanguageDetector from 'i18next-browser-languagedetector';
import { initReactI18next } from 'react-i18next';
import en from './locales/en.json';
import ja from './locales/ja.json';
import ko from './locales/ko.json';
import ptBR from './locales/pt-BR.json';
import th from './locales/th.json';
import tr from './locales/tr.json';
import zhHans from './locales/zh-Hans.json';
import zhHant from './locales/zh-Hant.json';

export const textTables: Record<string, Record<string, string>> = {
  en,
  'zh-Hans': zhHans,
  'zh-Hant': zhHant,
  ja,
  ko,
  th,
  tr,
  'pt-BR': ptBR,
};

export const i18nOptions: InitOptions = {
  resources: Object.fromEntries(Object.entries(textTables).map(([code, table]) => [code, { translation: table }])),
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
