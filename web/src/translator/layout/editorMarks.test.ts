import { describe, expect, it } from 'vitest';
import { ARTICLE_WORD_CLASS, editorMarks, SELECTED_WORD_CLASS, SPEAKING_CLASS } from './EditorHighlights';

const text = 'An apple by the river, another apple.';
const marked = (marks: ReturnType<typeof editorMarks>) => marks.map((m) => [text.slice(m.start, m.end), m.className]);

describe('the marks of the input box', () => {
  it.each([
    ['the spoken word before all', { start: 3, end: 8 }, 'river', ['apple'], [['apple', SPEAKING_CLASS]]],
    ['the selected word before the article words', undefined, 'river', ['apple'], [['river', SELECTED_WORD_CLASS]]],
    [
      'every article word otherwise',
      undefined,
      '',
      ['apple', 'River'],
      [
        ['apple', ARTICLE_WORD_CLASS],
        ['river', ARTICLE_WORD_CLASS],
        ['apple', ARTICLE_WORD_CLASS],
      ],
    ],
    ['nothing without any', undefined, '', [], []],
  ])('marks %s', (_, speaking, selected, words, expected) => {
    expect(marked(editorMarks(text, speaking, selected, words))).toEqual(expected);
  });
});
