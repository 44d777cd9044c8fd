// The language codes, their names and records, the detection of a text's
// language and the choice of a target: what other front-end modules use.

export { isTraditionalChinese } from './chineseScript';
export { detectLanguage } from './detectLanguage';
export { getLangName } from './languageNames';
export {
  allLanguages,
  chineseTargetCodes,
  getLangConfig,
  languages,
  sourceLanguages,
  targetLanguages,
  toKnownLangCode,
  type LanguageChoice,
  type LanguageRecord,
} from './languageTable';
export { detectLanguageLocally } from './localDetection';
export { chooseTargetLanguage } from './targetLanguage';
