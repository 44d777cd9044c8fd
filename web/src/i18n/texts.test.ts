import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import en from './locales/en.json';
import { i18nOptions, loadTextTable, textTableBackend, textTableCodes } from './setup';
import { resolveSlots, splitSlots } from './SlotText';

async function instance(lng: string) {
  const i18n = i18next.createInstance().use(textTableBackend);
  await i18n.init({ ...i18nOptions, lng });
  return i18n;
}

const placeholders = (text: string) => (text.match(/\{\{\w+\}\}|<\/?\d+>|\$\{\w+\}/g) ?? []).sort();

const tsGaps = [
  'Controls the font size of the input box and the translation text.',
  'Controls the font size of the app interface (toolbar, menus, labels).',
];
const trGaps = [
  ...tsGaps,
  'Copy Translation',
  'Copy failed',
  'Definition of {{word}}',
  'Open full definition',
  'Preview unavailable',
  'No concise definition found',
  'Source: Wiktionary',
  'All Actions',
  'No available action',
  'Clear All History?',
  'Clear History',
  'Favorite',
  'Favorites Only',
  'History',
  'No History Yet',
  'Original Text',
  'Reuse',
  'Search History',
  'Translation',
  'Unfavorite',
];

describe('interface text tables', () => {
  it('English has its 251 keys, each its own text except the listed rows', () => {
    const keys = Object.keys(en);
    expect(keys).toHaveLength(251);
    expect(keys.filter((k) => (en as Record<string, string>)[k] !== k)).toHaveLength(27);
    expect(en['i18n']).toBe('Language');
    expect(en['Update sth']).toBe('Update {{0}}');
  });

  it.each([
    ['zh-Hans', []],
    ['pt-BR', []],
    ['zh-Hant', tsGaps],
    ['ko', [...tsGaps, 'No available action']],
    ['tr', trGaps],
    ['th', [...trGaps, 'Always show icons']],
    ['ja', [...trGaps, 'is required', 'Collection Review']],
  ])('%s holds every English key but its gaps', async (code, gaps) => {
    const table = await loadTextTable(code);
    const missing = Object.keys(en).filter((k) => !(k in table));
    expect(missing.sort()).toEqual([...gaps].sort());
    expect(Object.keys(table).filter((k) => !(k in en))).toEqual([]);
  });

  it.each(textTableCodes)('%s keeps the placeholders and slots of English for each key it holds', async (code) => {
    const english = en as Record<string, string>;
    for (const [key, text] of Object.entries(await loadTextTable(code))) {
      expect([key, placeholders(text)]).toEqual([key, placeholders(english[key])]);
      expect(text.trim()).not.toBe('');
    }
  });
});

describe('text lookup', () => {
  it.each([
    ['ja', 'Clear History', 'Clear history'],
    ['ja', 'Translate', '翻訳'],
    ['pt-BR', 'Translate', 'Traduzir'],
    ['pt-PT', 'Translate', 'Translate'],
    ['en-US', 'i18n', 'Language'],
    ['zh-CN', 'Translate', 'Translate'],
    ['zh-Hant', 'Translate', '翻譯'],
    ['fr', 'Quick Translator', 'Quick Translator'],
    ['ko', 'Quick Translator', 'Quick Translator'],
    ['en', 'Source: Wiktionary', 'Source: Wiktionary'],
    ['tr', 'Please press the hotkey you want to set.', 'Lütfen ayarlamak istediğiniz kısayol tuşuna basın.'],
  ])('in %s, %s reads %s', async (lng, key, text) => {
    expect((await instance(lng)).t(key)).toBe(text);
  });

  it('fills named placeholders, without escaping, also in keys no table holds', async () => {
    const en = await instance('en');
    expect(en.t('words are collected', { collectTotal: 12 })).toBe('12 words are collected');
    expect(en.t('Translating “{{text}}”…', { text: '<b>&' })).toBe('Translating “<b>&”…');
    expect((await instance('ja')).t('Definition of {{word}}', { word: 'cat' })).toBe('Definition of cat');
  });

  it('fills {{0}} from the first element of a list', async () => {
    expect((await instance('en')).t('Update sth', { 0: 'Foo' })).toBe('Update Foo');
    expect((await instance('tr')).t('Update sth', { 0: 'Foo' })).toMatch(/^Foo /);
    expect((await instance('en')).t('The current version is {{0}}, and the latest version is', ['1.0.0'] as never)).toBe(
      'The current version is 1.0.0, and the latest version is',
    );
  });

  it('keeps ${...} of the action editor as literal text', async () => {
    expect((await instance('en')).t('Command prompt example: Please translate the following text from ${sourceLang} to ${targetLang}.')).toContain(
      '${sourceLang} to ${targetLang}',
    );
  });

  it('splits a text at its element slots', () => {
    expect(splitSlots('a <0>link</0> b')).toEqual([{ text: 'a ' }, { slot: 0, text: 'link' }, { text: ' b' }]);
  });

  it('resolves slots before filling values, so a value never becomes a slot', async () => {
    const parts = resolveSlots(await instance('en'), 'Country Not Supported', { name: '<0>Atlantis</0>' });
    expect(parts.filter((p) => 'slot' in p)).toEqual([{ slot: 0, text: 'supported region' }]);
    expect(parts[0]).toEqual({ text: 'You are directly connecting to OpenAI from <0>Atlantis</0>, which is not a ' });
    const ko = resolveSlots(await instance('ko'), 'Country Not Supported', { name: 'X' });
    expect(ko.filter((p) => 'slot' in p)).toEqual([{ slot: 0, text: '지원 지역' }]);
  });
});
