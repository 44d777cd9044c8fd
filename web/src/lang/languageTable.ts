// The table of the 71 language codes a user can choose, with the defaults
// that fill in what an entry leaves out. The prompt builder reads a code's
// role prompt, command prompt and phonetic notation from here; the selectors
// read the derived lists, which keep the table's order.

export type Direction = 'ltr' | 'rtl';

export interface LanguageRecord {
  name: string;
  nameEn: string;
  phoneticNotation: string | false;
  isSource: boolean;
  isTarget: boolean;
  direction: Direction;
  rolePrompt: string;
  genCommandPrompt: (source: LanguageRecord) => string;
}

type LanguageEntry = Pick<LanguageRecord, 'name' | 'nameEn'> & Partial<LanguageRecord>;

const UNKNOWN = 'Unknown';

function koreanBanmalCommand(source: LanguageRecord): string {
  return `Translate from ${source.nameEn} to Korean banmal. Please use 이다 and 다 endings. Never use formal or honorific endings. Return translated text only.`;
}

export const languages = {
  en: { name: 'English', nameEn: 'English', phoneticNotation: 'IPA' },
  'en-US': { name: 'American English', nameEn: 'English (US)', phoneticNotation: 'IPA', isSource: false },
  'en-GB': { name: 'British English', nameEn: 'English (UK)', phoneticNotation: 'IPA', isSource: false },
  'en-CA': { name: 'Canadian English', nameEn: 'English (Canada)', phoneticNotation: 'IPA', isSource: false },
  'en-AU': { name: 'Australian English', nameEn: 'English (Australia)', phoneticNotation: 'IPA', isSource: false },
  'zh-Hans': { name: '简体中文', nameEn: 'Simplified Chinese', phoneticNotation: 'Pinyin' },
  'zh-Hant': { name: '繁體中文', nameEn: 'Traditional Chinese', phoneticNotation: 'Bopomofo' },
  yue: { name: '粤语', nameEn: 'Cantonese', phoneticNotation: 'Jyutping', isSource: false },
  lzh: { name: '古文', nameEn: 'Classical Chinese', phoneticNotation: 'Pinyin' },
  jdbhw: { name: '近代白话文', nameEn: 'Modern Standard Chinese', phoneticNotation: 'Gwoyeu Romatzyh', isSource: false, rolePrompt: '您是一位在中文系研究中文的资深学者' },
  xdbhw: { name: '现代白话文', nameEn: 'Contemporary Chinese', phoneticNotation: 'Hanyu Pinyin', isSource: false, rolePrompt: '您是一位在中文系研究中文的资深学者' },
  ja: { name: '日本語', nameEn: 'Japanese', phoneticNotation: 'hiragana' },
  ko: { name: '한국어', nameEn: 'Korean', phoneticNotation: 'Revised Romanization' },
  'ko-banmal': { name: '한국어 반말', nameEn: 'Korean', phoneticNotation: 'Revised Romanization', isSource: false, genCommandPrompt: koreanBanmalCommand },
  fr: { name: 'Français', nameEn: 'French', phoneticNotation: 'IPA' },
  de: { name: 'Deutsch', nameEn: 'German', phoneticNotation: 'IPA' },
  es: { name: 'Español', nameEn: 'Spanish', phoneticNotation: 'IPA' },
  it: { name: 'Italiano', nameEn: 'Italian', phoneticNotation: 'IPA' },
  ru: { name: 'Русский', nameEn: 'Russian', phoneticNotation: 'Latin transcription' },
  pt: { name: 'Português', nameEn: 'Portuguese' },
  nl: { name: 'Nederlands', nameEn: 'Dutch' },
  pl: { name: 'Polski', nameEn: 'Polish' },
  ar: { name: 'العربية', nameEn: 'Arabic', phoneticNotation: 'Arabic script', direction: 'rtl' },
  af: { name: 'Afrikaans', nameEn: 'Afrikaans', phoneticNotation: 'IPA' },
  am: { name: 'አማርኛ', nameEn: 'Amharic' },
  az: { name: 'Azərbaycan', nameEn: 'Azerbaijani' },
  be: { name: 'Беларуская', nameEn: 'Belarusian' },
  bg: { name: 'Български', nameEn: 'Bulgarian' },
  bn: { name: 'বাংলা', nameEn: 'Bengali' },
  bs: { name: 'Bosanski', nameEn: 'Bosnian' },
  ca: { name: 'Català', nameEn: 'Catalan' },
  ceb: { name: 'Cebuano', nameEn: 'Cebuano' },
  co: { name: 'Corsu', nameEn: 'Corsican' },
  cs: { name: 'Čeština', nameEn: 'Czech' },
  cy: { name: 'Cymraeg', nameEn: 'Welsh' },
  da: { name: 'Dansk', nameEn: 'Danish' },
  el: { name: 'Ελληνικά', nameEn: 'Greek' },
  eo: { name: 'Esperanto', nameEn: 'Esperanto' },
  et: { name: 'Eesti', nameEn: 'Estonian' },
  eu: { name: 'Euskara', nameEn: 'Basque' },
  fa: { name: 'فارسی', nameEn: 'Persian', phoneticNotation: 'latin transcription', direction: 'rtl' },
  fi: { name: 'Suomi', nameEn: 'Finnish' },
  fj: { name: 'Fijian', nameEn: 'Fijian' },
  fy: { name: 'Frysk', nameEn: 'Frisian' },
  ga: { name: 'Gaeilge', nameEn: 'Irish' },
  gd: { name: 'Gàidhlig', nameEn: 'Scottish Gaelic' },
  gl: { name: 'Galego', nameEn: 'Galician' },
  gu: { name: 'ગુજરાતી', nameEn: 'Gujarati' },
  ha: { name: 'Hausa', nameEn: 'Hausa' },
  haw: { name: 'Hawaiʻi', nameEn: 'Hawaiian' },
  he: { name: 'עברית', nameEn: 'Hebrew', phoneticNotation: 'latin transcription', direction: 'rtl' },
  hi: { name: 'हिन्दी', nameEn: 'Hindi', phoneticNotation: 'latin transcription' },
  hmn: { name: 'Hmong', nameEn: 'Hmong', phoneticNotation: 'latin transcription' },
  hr: { name: 'Hrvatski', nameEn: 'Croatian' },
  ht: { name: 'Kreyòl Ayisyen', nameEn: 'Haitian Creole' },
  hu: { name: 'Magyar', nameEn: 'Hungarian' },
  hy: { name: 'Հայերեն', nameEn: 'Armenian' },
  id: { name: 'Bahasa Indonesia', nameEn: 'Indonesian' },
  ig: { name: 'Igbo', nameEn: 'Igbo' },
  is: { name: 'Íslenska', nameEn: 'Icelandic' },
  jw: { name: 'Jawa', nameEn: 'Javanese' },
  ka: { name: 'ქართული', nameEn: 'Georgian' },
  kk: { name: 'Қазақ', nameEn: 'Kazakh' },
  mn: { name: 'Монгол хэл', nameEn: 'Mongolian', phoneticNotation: 'Latin script' },
  tr: { name: 'Türkçe', nameEn: 'Turkish' },
  ug: { name: 'ئۇيغۇر تىلى', nameEn: 'Uyghur', phoneticNotation: 'Latin Yëziqi', direction: 'rtl' },
  uk: { name: 'Українська', nameEn: 'Ukrainian', phoneticNotation: 'national transcription' },
  ur: { name: 'اردو', nameEn: 'Urdu', phoneticNotation: 'Urdu script', direction: 'rtl' },
  vi: { name: 'Tiếng Việt', nameEn: 'Vietnamese', phoneticNotation: false },
  sv: { name: 'Svenska', nameEn: 'Swedish', phoneticNotation: 'IPA' },
  th: { name: 'ไทย', nameEn: 'Thai', phoneticNotation: 'IPA' },
} satisfies Record<string, LanguageEntry>;

const table: Record<string, LanguageEntry> = languages;

const isKnown = (code: string) => Object.hasOwn(table, code);

// A code outside the table gets the defaults alone, so its command prompt
// names the language "Unknown".
export function getLangConfig(code: string): LanguageRecord {
  const record: LanguageRecord = {
    name: UNKNOWN,
    nameEn: UNKNOWN,
    phoneticNotation: 'transcription',
    isSource: true,
    isTarget: true,
    direction: 'ltr',
    rolePrompt: 'You are a professional translator.',
    genCommandPrompt: () => `Please translate to ${record.name}`,
    ...(isKnown(code) ? table[code] : undefined),
  };
  return record;
}

export function toKnownLangCode(code: string): string {
  return isKnown(code) ? code : 'en';
}

export interface LanguageChoice {
  code: string;
  name: string;
}

const choices = (keep: (record: LanguageRecord) => boolean): LanguageChoice[] =>
  Object.keys(table)
    .filter((code) => keep(getLangConfig(code)))
    .map((code) => ({ code, name: table[code].name }));

export const allLanguages = choices(() => true);
export const sourceLanguages = choices((r) => r.isSource !== false);
export const targetLanguages = choices((r) => r.isTarget !== false);

// A target in this list gets the Chinese dictionary prompts.
export const chineseTargetCodes: readonly string[] = ['zh-Hans', 'zh-Hant', 'lzh', 'yue', 'jdbhw', 'xdbhw'];
