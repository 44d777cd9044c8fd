// The rules of the word collection that need no database: what is stored
// for a looked-up word, what a review changes, which words feed an article
// and how the article's words are found again in a text.

import type { VocabularyRecord } from '../db';

export const REVIEW_PAGE_SIZE = 10;
export const ARTICLE_WORD_COUNT = 50;

// A word is kept as it was looked up, without the white space a capture brings along.
export const collectedWord = (text: string) => text.trim();

// A dictionary answer starts with the word and a line break; the rest describes it.
export function newCollectionItem(word: string, answer: string, now: number): VocabularyRecord {
  const stamp = String(now);
  return { word, reviewCount: 1, description: answer.slice(word.length + 1), updatedAt: stamp, createdAt: stamp };
}

// A review counts the lookup and leaves the time of collection alone.
export const reviewedItem = (item: VocabularyRecord): VocabularyRecord => ({ ...item, reviewCount: (item.reviewCount ?? 0) + 1 });

export const articleRequestText = (items: readonly VocabularyRecord[]) => items.map((item) => item.word).join(',');

// A streamed piece that is one of the words, give or take white space and case.
export function isArticleWord(piece: string, words: readonly string[]): boolean {
  const wanted = piece.trim().toLowerCase();
  return wanted !== '' && words.some((word) => word.trim().toLowerCase() === wanted);
}

export interface TextPlace {
  start: number;
  end: number;
}

// Every place of any of the words in the text, regardless of case, in text
// order and never overlapping: where two words start at one place the longer wins.
export function wordPlaces(text: string, words: readonly string[]): TextPlace[] {
  const lowerText = text.toLowerCase();
  const wanted = [...new Set(words.map((w) => w.trim().toLowerCase()).filter(Boolean))].sort((a, b) => b.length - a.length);
  const places: TextPlace[] = [];
  for (let at = 0; at < lowerText.length; ) {
    const word = wanted.find((w) => lowerText.startsWith(w, at));
    if (word) {
      places.push({ start: at, end: at + word.length });
      at += word.length;
    } else at += 1;
  }
  return places;
}
