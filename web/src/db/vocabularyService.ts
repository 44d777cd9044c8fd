// The only way to the `vocabulary` table, keyed by the word itself.

import { database, type VelmoraDb, type VocabularyRecord } from './database';

export function vocabularyServiceFor(db: () => VelmoraDb, random: () => number = Math.random) {
  async function putItem(record: VocabularyRecord): Promise<void> {
    await db().vocabulary.put(record);
  }

  function getItem(word: string): Promise<VocabularyRecord | undefined> {
    return db().vocabulary.get(word);
  }

  async function deleteItem(word: string): Promise<void> {
    await db().vocabulary.delete(word);
  }

  async function isCollected(word: string): Promise<boolean> {
    return (await db().vocabulary.where('word').equals(word).count()) > 0;
  }

  function countItems(): Promise<number> {
    return db().vocabulary.count();
  }

  function listItems(): Promise<VocabularyRecord[]> {
    return db().vocabulary.orderBy('word').toArray();
  }

  // Records without a `reviewCount` are not in its index, so they never show.
  function listFrequencyItems(count: number): Promise<VocabularyRecord[]> {
    return db().vocabulary.orderBy('reviewCount').reverse().limit(count).toArray();
  }

  // n different records in the order drawn, each fetched by its place in the
  // word order; all of them, in word order, when there are no more than n.
  async function listRandomItems(count: number): Promise<VocabularyRecord[]> {
    const total = await countItems();
    if (total <= count) return listItems();
    const drawn = new Set<number>();
    const picks: VocabularyRecord[] = [];
    while (drawn.size < count) {
      const position = Math.floor(random() * total);
      if (drawn.has(position)) continue;
      drawn.add(position);
      const record = await db().vocabulary.orderBy('word').offset(position).first();
      if (record) picks.push(record);
    }
    return picks;
  }

  return {
    putItem,
    getItem,
    deleteItem,
    isCollected,
    countItems,
    listItems,
    listFrequencyItems,
    listRandomItems,
  };
}

export type VocabularyService = ReturnType<typeof vocabularyServiceFor>;

export const vocabularyService: VocabularyService = vocabularyServiceFor(database);
