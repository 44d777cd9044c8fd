// The eight interface languages, in the order of the settings window's selector.

export const interfaceLanguages = [
  { code: 'en', name: 'English' },
  { code: 'zh-Hans', name: '简体中文' },
  { code: 'zh-Hant', name: '繁體中文' },
  { code: 'ja', name: '日本語' },
  { code: 'ko', name: '한국어' },
  { code: 'th', name: 'ไทย' },
  { code: 'tr', name: 'Türkçe' },
  { code: 'pt-BR', name: 'Português (Brasil)' },
] as const;

export type InterfaceLanguage = (typeof interfaceLanguages)[number]['code'];
