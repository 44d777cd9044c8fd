import { describe, expect, it } from 'vitest';
import { chooseTargetLanguage } from './targetLanguage';

describe('chooseTargetLanguage', () => {
  it.each([
    ['Chinese goes to English', 'zh-Hans', 'zh-Hans', 'ja', 'en'],
    ['traditional Chinese too', 'zh-Hant', 'zh-Hans', 'en', 'en'],
    ['another source takes the default', 'ja', 'zh-Hans', 'en', 'zh-Hans'],
    ['an English source takes the default', 'en', 'zh-Hans', 'en', 'zh-Hans'],
    ['the default itself takes the writing target', 'en', 'en', 'ja', 'ja'],
    ['source, default and writing target equal give English', 'en', 'en', 'en', 'en'],
    ['a writing target equal to the source gives English', 'fr', 'fr', 'fr', 'en'],
    ['an absent default means English', 'en', undefined, 'ko', 'ko'],
    ['an absent default against a non-English source', 'de', undefined, 'ko', 'en'],
    ['an absent writing target means English', 'fr', 'fr', undefined, 'en'],
    ['an empty default is a set value', 'en', '', 'ja', ''],
    ['an empty writing target is a set value', 'fr', 'fr', '', ''],
  ])('%s', (_, source, defaultTarget, writingTarget, expected) => {
    expect(chooseTargetLanguage(source, defaultTarget, writingTarget)).toBe(expected);
  });
});
