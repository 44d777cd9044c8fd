import { describe, expect, it } from 'vitest';
import { speakablePieces, type SpeakablePiece } from './speakablePieces';

// The pieces that speak, as [kind, shown text, spoken text].
const spoken = (text: string, fallback?: string) =>
  speakablePieces(text, fallback)
    .filter((p) => p.kind !== 'text')
    .map((p) => [p.kind, p.text, p.kind === 'phonetic' ? p.speak : p.text]);

describe('speakable pieces', () => {
  it.each([
    ['hello · /həˈləʊ/', undefined, [['phonetic', '/həˈləʊ/', 'hello']]],
    ['## **run** · /rʌn/', undefined, [['phonetic', '/rʌn/', 'run']]],
    ['run\n[v.] · /rʌn/', undefined, [['phonetic', '/rʌn/', 'run']]],
    ['- `word` (noun) ·  /wɜːd/', undefined, [['phonetic', '/wɜːd/', 'word']]],
    ['· /ˈæp.əl/', 'apple', [['phonetic', '/ˈæp.əl/', 'apple']]],
    ['· /ˈæp.əl/', '', []],
    ['[n.] · /a/', undefined, []],
    ['word · /broken\nline/', undefined, []],
    [`${'x'.repeat(121)} · /a/`, undefined, []],
    ['1. I am here. (我在这里。)', undefined, [['example', 'I am here.', 'I am here.']]],
    ['例句：Good morning. (早上好)', undefined, [['example', 'Good morning.', 'Good morning.']]],
    ['- Example sentences: See you. （再见）', undefined, [['example', 'See you.', 'See you.']]],
    ['* 2) Thanks a lot (多谢)', undefined, [['example', 'Thanks a lot', 'Thanks a lot']]],
    ['I am here. (我在这里。)', undefined, []],
    ['1. Empty ()', undefined, []],
    [
      'go · /ɡəʊ/\n1. Let us go. (我们走吧。)\nplain line',
      undefined,
      [
        ['phonetic', '/ɡəʊ/', 'go'],
        ['example', 'Let us go.', 'Let us go.'],
      ],
    ],
  ] as const)('%j (fallback %j)', (text, fallback, expected) => {
    expect(spoken(text, fallback)).toEqual(expected);
  });

  it('keeps every character of the text, each piece at its offset, neighbouring text joined', () => {
    const text = 'go · /ɡəʊ/ now\n1. Let us go. (我们走吧。)\n\nend';
    const pieces = speakablePieces(text);
    expect(pieces.map((p) => p.text).join('')).toBe(text);
    for (const p of pieces) expect(text.slice(p.start, p.start + p.text.length)).toBe(p.text);
    const kinds = pieces.map((p: SpeakablePiece) => p.kind);
    expect(kinds).toEqual(['text', 'phonetic', 'text', 'example', 'text']);
    expect(pieces[0].text).toBe('go · ');
  });
});
