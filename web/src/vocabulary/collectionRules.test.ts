import { describe, expect, it } from 'vitest';
import { articleTypes } from './articleTypes';
import { articleRequestText, collectedWord, isArticleWord, newCollectionItem, reviewedItem, wordPlaces } from './collectionRules';

describe('collected items', () => {
  it.each([
    ['a dictionary answer', 'apple', 'apple\n苹果', '苹果'],
    ['a description of several lines', 'run', 'run\n/rʌn/\nv. to move fast', '/rʌn/\nv. to move fast'],
    ['an answer no longer than the word', 'apple', 'apple', ''],
  ])('stores %s without the word and its line break', (_, word, answer, description) => {
    expect(newCollectionItem(word, answer, 1_700_000_000_123)).toEqual({
      word,
      reviewCount: 1,
      description,
      createdAt: '1700000000123',
      updatedAt: '1700000000123',
    });
  });

  it('keeps the field order that the CSV export writes as its columns', () => {
    expect(Object.keys(newCollectionItem('a', 'a\nb', 1))).toEqual(['word', 'reviewCount', 'description', 'updatedAt', 'createdAt']);
  });

  it.each([
    ['apple\n', 'apple'],
    ['  apple ', 'apple'],
    ['ice cream', 'ice cream'],
  ])('collects %j as %j', (text, word) => expect(collectedWord(text)).toBe(word));

  it('counts a review without touching the times', () => {
    const item = { word: 'a', reviewCount: 3, description: 'x', createdAt: '1', updatedAt: '2' };
    expect(reviewedItem(item)).toEqual({ ...item, reviewCount: 4 });
    expect(reviewedItem({ ...item, reviewCount: undefined }).reviewCount).toBe(1);
  });
});

describe('the article', () => {
  it('offers the five types in order, with the product spelling', () => {
    expect(articleTypes.map((t) => [t.id, t.prompt, t.caption])).toEqual([
      ['story', 'an insteresting story', 'An insteresting story'],
      ['newsletter', 'a political newsletter', 'A political newsletter'],
      ['sports', 'a sports bulletin', 'A sports bulletin'],
      ['lyric', 'a catchy lyric', 'A catchy lyric'],
      ['poem', 'a smooth poem', 'A smooth poem'],
    ]);
  });

  it('asks with the words joined by commas, and with none for an empty collection', () => {
    const item = (word: string) => ({ word, description: '', createdAt: '1', updatedAt: '1' });
    expect(articleRequestText([item('apple'), item('river'), item('ice cream')])).toBe('apple,river,ice cream');
    expect(articleRequestText([])).toBe('');
  });

  it.each([
    ['apple', true],
    [' Apple\n', true],
    ['APPLE', true],
    ['apples', false],
    ['an apple', false],
    ['<b>apple</b>', false],
    [' ', false],
  ])('takes the piece %j as an article word: %s', (piece, bold) => {
    expect(isArticleWord(piece, ['apple', 'river'])).toBe(bold);
  });

  it('finds every place of the words in the inserted text, regardless of case, the longer word first', () => {
    const text = 'An Apple fell into the river; ice creams and ice melt.';
    const marked = wordPlaces(text, ['apple', 'river', 'ice', 'ice cream']).map((p) => text.slice(p.start, p.end));
    expect(marked).toEqual(['Apple', 'river', 'ice cream', 'ice']);
    expect(wordPlaces(text, [])).toEqual([]);
    expect(wordPlaces(text, [' '])).toEqual([]);
  });
});
