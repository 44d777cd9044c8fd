import { describe, expect, it } from 'vitest';
import { latexSegments } from './latexSegments';

describe('LaTeX segments', () => {
  it.each([
    ['a $$x^2$$ b', [{ text: 'a ' }, { math: 'x^2', display: true }, { text: ' b' }]],
    ['\\[\\frac{1}{2}\\]', [{ math: '\\frac{1}{2}', display: true }]],
    ['so \\(a+b\\).', [{ text: 'so ' }, { math: 'a+b', display: false }, { text: '.' }]],
    ['$e$ and $$f$$', [{ math: 'e', display: false }, { text: ' and ' }, { math: 'f', display: true }]],
    ['costs $5 only', [{ text: 'costs $5 only' }]],
    ['empty $$ $$x$', [{ text: 'empty ' }, { math: ' ', display: true }, { text: 'x$' }]],
    ['<b>bold</b>', [{ text: '<b>bold</b>' }]],
  ])('%j', (text, expected) => {
    expect(latexSegments(text)).toEqual(expected);
  });
});
