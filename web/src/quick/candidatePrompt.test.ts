import { describe, expect, it } from 'vitest';
import { parseCandidates } from './candidateLines';
import { buildLookupFingerprint, buildScreenContext, clipText, hasReadableText } from './candidatePrompt';
import { axContext as context } from './testing/axContext';

const DAY = 86_400_000;
const NOW = 1_000 * DAY;


describe('candidate lines', () => {
  it.each([
    ['1. word :: ubiquitous :: rare adjective', [{ type: 'word', text: 'ubiquitous', reason: 'rare adjective' }]],
    ['PHRASE::"in lieu of"::formal idiom', [{ type: 'phrase', text: 'in lieu of', reason: 'formal idiom' }]],
    ["2) sentence :: 'Quoted once' :: long", [{ type: 'sentence', text: 'Quoted once', reason: 'long' }]],
    ['sentence :: a :: b :: c', [{ type: 'sentence', text: 'a', reason: 'b :: c' }]],
    ['note: word :: x :: y', []],
    ['word :: x ::', []],
    ['word :: x ::   ', []],
    ['word ::  :: empty text', []],
    ['noun :: x :: y', []],
    ['here you go\n\n  word :: a :: first  \nphrase :: b c :: second', [
      { type: 'word', text: 'a', reason: 'first' },
      { type: 'phrase', text: 'b c', reason: 'second' },
    ]],
  ])('%j', (answer, expected) => {
    expect(parseCandidates(answer)).toEqual(expected);
  });
});

describe('screen context', () => {
  it('clips white space and length', () => {
    expect(clipText('  a \n\t b  ', 10)).toBe('a b');
    expect(clipText(undefined, 10)).toBe('');
    expect(clipText('x'.repeat(250), 200)).toBe(`${'x'.repeat(200)}…`);
    expect(clipText('x'.repeat(200), 200)).toBe('x'.repeat(200));
  });

  it('lists the blocks that hold text, in order', () => {
    expect(
      buildScreenContext(
        context({
          selectedText: 's'.repeat(250),
          hoveredText: ' under ',
          focusedText: '  ',
          paragraphs: ['one', 'two\nlines'],
          appName: 'Editor',
          appBundleId: 'org.example.Editor',
        }),
      ),
    ).toBe(
      `USER_SELECTED: "${'s'.repeat(200)}…"\n\nUNDER_CURSOR: "under"\n\nWINDOW_PARAGRAPHS:\none\ntwo lines\n\nAPP: Editor (org.example.Editor)`,
    );
    expect(buildScreenContext(context({ appName: 'Editor' }))).toBe('APP: Editor');
  });

  it.each([
    [{ paragraphs: ['only here'] }, true],
    [{ appName: 'Editor', appBundleId: 'x' }, false],
    [{ focusedText: ' \n ' }, false],
    [{ hoveredText: 'h' }, true],
  ])('%j is readable: %s', (fields, readable) => {
    expect(hasReadableText(context(fields))).toBe(readable);
  });
});

describe('lookup fingerprint', () => {
  it('says so when there is no history', () => {
    expect(buildLookupFingerprint([], NOW)).toBe('No prior lookups recorded.');
  });

  it('counts ages, averages words and samples the lookups', () => {
    const samples = [
      { text: ' one ', createdAt: NOW - 1 * DAY },
      { text: 'two words', createdAt: NOW - 7 * DAY },
      { text: 'three word phrase', createdAt: NOW - 30 * DAY },
      { text: 'four words in all', createdAt: NOW - 90 * DAY },
    ];
    expect(buildLookupFingerprint(samples, NOW)).toBe(
      [
        'Recent counts — 7d:1, 30d:1, 90d:1, older:1.',
        'Average lookup length: 2.5 words.',
        'Sample recent lookups: one; two words; three word phrase; four words in all',
        'Sample multi-word lookups: three word phrase; four words in all',
      ].join('\n'),
    );
  });

  it('prints a whole average without decimals and drops the multi-word line', () => {
    const samples = Array.from({ length: 11 }, (_, i) => ({ text: `w${i}`, createdAt: NOW }));
    const lines = buildLookupFingerprint(samples, NOW).split('\n');
    expect(lines).toHaveLength(3);
    expect(lines[1]).toBe('Average lookup length: 1 words.');
    expect(lines[2]).toBe(`Sample recent lookups: ${samples.map((s) => s.text).join('; ')}`);
  });

  it('samples at most 12 recent and 8 multi-word lookups', () => {
    const samples = Array.from({ length: 20 }, (_, i) => ({ text: `a b c${i}`, createdAt: NOW }));
    const [, , recent, multi] = buildLookupFingerprint(samples, NOW).split('\n');
    expect(recent.split('; ')).toHaveLength(12);
    expect(multi.split('; ')).toHaveLength(8);
  });
});
