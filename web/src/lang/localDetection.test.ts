import { describe, expect, it } from 'vitest';
import { isTraditionalChinese } from './chineseScript';
import { detectLanguageLocally } from './localDetection';

describe('local language heuristic', () => {
  it.each([
    ['an empty text', '', 'en'],
    ['digits and punctuation', '12345 , 678 !?', 'en'],
    ['English, where the four Latin counters tie', 'hello world', 'en'],
    ['Spanish accents', 'el niño está aquí', 'es'],
    ['French accents', 'Ça va être génial', 'fr'],
    ['German umlauts and ß', 'Grüße aus München', 'de'],
    ['simplified Chinese, zh lifted over ja', '你好', 'zh-Hans'],
    ['simplified Chinese by its own characters', '这是一个测试', 'zh-Hans'],
    ['traditional Chinese', '這是一個測試', 'zh-Hant'],
    ['Japanese kana with kanji', 'これは本です', 'ja'],
    ['Japanese kana alone', 'カタカナとひらがな', 'ja'],
    ['Korean', '안녕하세요', 'ko'],
    ['Cyrillic', 'Привет, мир', 'ru'],
    ['Vietnamese', 'Người Việt ở đâu', 'vi'],
    ['Thai', 'สวัสดีครับ', 'th'],
    ['the hmn range', 'ᛰᛱᛲ', 'hmn'],
    ['Arabic, which no counter counts', 'مرحبا بالعالم', 'en'],
    ['mixed Latin and Chinese', 'Hello 世界', 'zh-Hans'],
    ['mixed Latin and Cyrillic', 'Hello мир', 'ru'],
    ['mixed kanji-heavy Japanese and English', 'Tokyo 東京 は', 'ja'],
  ])('%s: %j is %s', (_, text, code) => {
    expect(detectLanguageLocally(text)).toBe(code);
  });

  it('looks at the first 200 characters only', () => {
    expect(detectLanguageLocally('a'.repeat(200) + 'привет')).toBe('en');
    expect(detectLanguageLocally('a'.repeat(194) + 'привет')).toBe('ru');
  });
});

describe('isTraditionalChinese', () => {
  it.each([
    ['', false],
    ['hello', false],
    ['這個', true],
    ['这个', false],
    ['这個', false],
    ['發髮', true],
    ['一二三', false],
  ])('%j is %s', (text, traditional) => {
    expect(isTraditionalChinese(text)).toBe(traditional);
  });
});
