import { describe, expect, it } from 'vitest';
import { getSpeechWordStarts, segmentSpeechText } from './segmentSpeechText';
import { cleanSpeechText, speechPieces } from './speechPieces';

const han = (n: number, from = 0) => Array.from({ length: n }, (_, i) => String.fromCodePoint(0x4e00 + from + i)).join('');
const lengths = (pieces: string[]) => pieces.map((p) => [...p].length);

describe('speech pieces', () => {
  it.each([
    ['a Han run of 70 without breaks', han(70), [30, 30, 10]],
    ['a Han run of 40 with a comma as 21st character', `${han(20)}，${han(19, 30)}`, [21, 19]],
    ['a break at the limit itself gives one more character', `${han(30)}，${han(5, 40)}`, [31, 5]],
    ['a break in the first half is not used', `${han(10)}，${han(29, 20)}`, [30, 10]],
    ['a Han character anywhere gives the short limit', `${'word '.repeat(7)}中`, [29, 6]],
    ['other sentences are cut at the last space within 80', 'word '.repeat(20).trim(), [79, 19]],
  ])('%s', (_, text, expected) => {
    expect(lengths(speechPieces(text))).toEqual(expected);
  });

  it.each([
    ['sentence ends', '你好。Hello! How are you? 好；Fine\nyes', ['你好。', 'Hello!', 'How are you?', '好；', 'Fine', 'yes']],
    ['a decimal number does not end a sentence', 'Pi is 3.14 today. Next', ['Pi is 3.14 today.', 'Next']],
    ['a point after a number ends one', 'Take 3. Then 4.x', ['Take 3.', 'Then 4.', 'x']],
    ['a bare web address speaks nothing', 'https://example.com/a?b=c', []],
    ['a web address inside a sentence', 'See http://x.org/y now.', ['See now.']],
    ['only white space', '  \n\t ', []],
    ['emoji and arrows', 'Go → there 🚀 now', ['Go there now']],
  ])('%s', (_, text, expected) => {
    expect(speechPieces(text)).toEqual(expected);
  });

  it('removes Markdown that a voice would read out', () => {
    const markdown = [
      '## Title',
      '> quoted *text*',
      '- item with `code`',
      '2) **bold** and __strong__ ~~gone~~',
      '![picture](p.png) [link text](https://x.org)',
      '```js\nconst a = 1;\n```',
      'a <b>tag</b>',
      '',
      '',
      '',
      'end',
    ].join('\n');
    expect(cleanSpeechText(markdown)).toBe(
      'Title\nquoted text\nitem with code\nbold and strong gone\n link text\n \na tag \n\nend',
    );
  });
});

describe('word start estimate', () => {
  it('Han characters weigh one each, however the segmenter groups them', () => {
    const text = '今天天气很好';
    const words = segmentSpeechText(text, 'zh-Hans').filter((s) => s.isWordLike);
    expect(getSpeechWordStarts(text, 'zh-Hans')).toEqual(words.map((w) => w.start / text.length));
  });

  it.each([
    ['words weigh their vowel groups plus 0.3, commas 0.6', 'Hello, world', [0, 2.9 / 4.2]],
    ['a word without vowels weighs at least 1.3', 'brr hm', [0, 1.3 / 2.6]],
    ['no words', '…', []],
  ])('%s', (_, text, expected) => {
    const starts = getSpeechWordStarts(text, 'en');
    expect(starts).toHaveLength(expected.length);
    starts.forEach((s, i) => expect(s).toBeCloseTo(expected[i], 6));
  });
});
