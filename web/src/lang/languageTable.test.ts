import { describe, expect, it } from 'vitest';
import { getLangName } from './languageNames';
import {
  allLanguages,
  chineseTargetCodes,
  getLangConfig,
  sourceLanguages,
  targetLanguages,
  toKnownLangCode,
} from './languageTable';

// Every code of the table with the name prompts give it.
const namesInPrompts: [string, string][] = [
  ['en', 'English'],
  ['en-US', 'American English'],
  ['en-GB', 'British English'],
  ['en-CA', 'Canadian English'],
  ['en-AU', 'Australian English'],
  ['zh-Hans', '简体中文'],
  ['zh-Hant', '繁體中文'],
  ['yue', '粤语'],
  ['lzh', '古文'],
  ['jdbhw', '近代白话文'],
  ['xdbhw', '现代白话文'],
  ['ja', 'Japanese'],
  ['ko', 'Korean'],
  ['ko-banmal', '한국어 반말'],
  ['fr', 'French'],
  ['de', 'German'],
  ['es', 'Spanish'],
  ['it', 'Italian'],
  ['ru', 'Russian'],
  ['pt', 'Portuguese'],
  ['nl', 'Dutch'],
  ['pl', 'Polish'],
  ['ar', 'Arabic'],
  ['af', 'Afrikaans'],
  ['am', 'Amharic'],
  ['az', 'Azerbaijani'],
  ['be', 'Belarusian'],
  ['bg', 'Bulgarian'],
  ['bn', 'Bengali'],
  ['bs', 'Bosnian'],
  ['ca', 'Catalan'],
  ['ceb', 'Cebuano'],
  ['co', 'Corsican'],
  ['cs', 'Czech'],
  ['cy', 'Welsh'],
  ['da', 'Danish'],
  ['el', 'Greek'],
  ['eo', 'Esperanto'],
  ['et', 'Estonian'],
  ['eu', 'Basque'],
  ['fa', 'Persian'],
  ['fi', 'Finnish'],
  ['fj', 'Fijian'],
  ['fy', 'Western Frisian'],
  ['ga', 'Irish'],
  ['gd', 'Scottish Gaelic'],
  ['gl', 'Galician'],
  ['gu', 'Gujarati'],
  ['ha', 'Hausa'],
  ['haw', 'Hawaiʻi'],
  ['he', 'Hebrew'],
  ['hi', 'Hindi'],
  ['hmn', 'Hmong'],
  ['hr', 'Croatian'],
  ['ht', 'Haitian'],
  ['hu', 'Hungarian'],
  ['hy', 'Armenian'],
  ['id', 'Indonesian'],
  ['ig', 'Igbo'],
  ['is', 'Icelandic'],
  ['jw', 'Jawa'],
  ['ka', 'Georgian'],
  ['kk', 'Kazakh'],
  ['mn', 'Mongolian'],
  ['tr', 'Turkish'],
  ['ug', 'Uyghur'],
  ['uk', 'Ukrainian'],
  ['ur', 'Urdu'],
  ['vi', 'Vietnamese'],
  ['sv', 'Swedish'],
  ['th', 'Thai'],
];

describe('language table', () => {
  it('offers all 71 codes as targets and the 63 that are not target-only as sources, in table order', () => {
    expect(allLanguages.map((l) => l.code)).toEqual(namesInPrompts.map(([code]) => code));
    expect(targetLanguages).toEqual(allLanguages);
    expect(sourceLanguages).toHaveLength(63);
    const sources = new Set(sourceLanguages.map((l) => l.code));
    const targetOnly = allLanguages.filter((l) => !sources.has(l.code)).map((l) => l.code);
    expect(targetOnly).toEqual(['en-US', 'en-GB', 'en-CA', 'en-AU', 'yue', 'jdbhw', 'xdbhw', 'ko-banmal']);
    expect(allLanguages.slice(0, 2)).toEqual([
      { code: 'en', name: 'English' },
      { code: 'en-US', name: 'American English' },
    ]);
  });

  it('gives a code outside the table the defaults alone', () => {
    const record = getLangConfig('xx');
    expect(record).toMatchObject({
      name: 'Unknown',
      nameEn: 'Unknown',
      phoneticNotation: 'transcription',
      isSource: true,
      isTarget: true,
      direction: 'ltr',
      rolePrompt: 'You are a professional translator.',
    });
    expect(record.genCommandPrompt(getLangConfig('en'))).toBe('Please translate to Unknown');
  });

  it.each([
    ['zh-Hans', 'en', 'Please translate to 简体中文'],
    ['fr', 'en', 'Please translate to Français'],
    ['ja', 'ko', 'Please translate to 日本語'],
    [
      'ko-banmal',
      'en',
      'Translate from English to Korean banmal. Please use 이다 and 다 endings. Never use formal or honorific endings. Return translated text only.',
    ],
    [
      'ko-banmal',
      'sr-Latn',
      'Translate from Unknown to Korean banmal. Please use 이다 and 다 endings. Never use formal or honorific endings. Return translated text only.',
    ],
  ])('command prompt into %s from %s', (target, source, expected) => {
    expect(getLangConfig(target).genCommandPrompt(getLangConfig(source))).toBe(expected);
  });

  it('keeps the entries own fields over the defaults', () => {
    expect(getLangConfig('jdbhw').rolePrompt).toBe('您是一位在中文系研究中文的资深学者');
    expect(getLangConfig('zh-Hant').phoneticNotation).toBe('Bopomofo');
    expect(getLangConfig('pt').phoneticNotation).toBe('transcription');
    expect(allLanguages.filter((l) => getLangConfig(l.code).direction === 'rtl').map((l) => l.code)).toEqual([
      'ar', 'fa', 'he', 'ug', 'ur',
    ]);
    expect(allLanguages.filter((l) => getLangConfig(l.code).phoneticNotation === false).map((l) => l.code)).toEqual(['vi']);
  });

  it('lists the Chinese targets of the dictionary prompts', () => {
    expect(chineseTargetCodes).toEqual(['zh-Hans', 'zh-Hant', 'lzh', 'yue', 'jdbhw', 'xdbhw']);
  });

  it.each([
    ['ja', 'ja'],
    ['ko-banmal', 'ko-banmal'],
    ['sr-Latn', 'en'],
    ['', 'en'],
    ['toString', 'en'],
  ])('toKnownLangCode(%j) is %j', (code, expected) => {
    expect(toKnownLangCode(code)).toBe(expected);
  });
});

describe('getLangName', () => {
  it.each(namesInPrompts)('names %s %j', (code, name) => {
    expect(getLangName(code)).toBe(name);
  });

  it.each([
    ['zh', 'Chinese'],
    ['sw', 'Swahili'],
    ['nb', 'Norwegian Bokmål'],
    ['sr-Latn', 'sr-Latn'],
    ['xx', 'xx'],
    ['constructor', 'constructor'],
  ])('names %s, a code outside the table, %j', (code, name) => {
    expect(getLangName(code)).toBe(name);
  });
});
