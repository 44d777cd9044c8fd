import 'fake-indexeddb/auto';
import Dexie from 'dexie';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { databaseName, openDatabase, type VelmoraDb } from '../db/database';
import { vocabularyServiceFor } from '../db/vocabularyService';
import { VocabularyCollection } from './vocabularyCollection';

let db: VelmoraDb;
const service = () => vocabularyServiceFor(() => db);
let saved: boolean[];

function collection(autoCollect = false, failing = false) {
  return new VocabularyCollection({
    service: async () => {
      if (failing) throw new Error('the database is gone');
      return service();
    },
    readAutoCollect: async () => autoCollect,
    saveAutoCollect: async (on) => void saved.push(on),
    now: () => 1_700_000_000_000,
  });
}

beforeEach(() => {
  db = openDatabase();
  saved = [];
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
});
afterEach(async () => {
  vi.restoreAllMocks();
  db.close();
  await Dexie.delete(databaseName);
});

const item = (word: string, reviewCount = 1) => ({ word, reviewCount, description: 'd', updatedAt: '5', createdAt: '5' });

describe('the review check', () => {
  it.each([false, true])('counts a review of a collected word with auto collect %s and keeps the count of words', async (auto) => {
    await service().putItem(item('apple', 2));
    await service().putItem(item('river'));
    const c = collection(auto);
    await c.mount();
    await c.reviewCheck('apple\n', 'apple\n苹果', true);
    expect(await service().getItem('apple')).toEqual(item('apple', 3));
    expect(c.getSnapshot()).toMatchObject({ collected: true, collectTotal: 2, autoCollect: auto });
  });

  it('collects a new word looked up in word mode while auto collect is on, once', async () => {
    const c = collection(true);
    await c.mount();
    await c.reviewCheck('apple', 'apple\n苹果', true);
    expect(await service().getItem('apple')).toEqual({
      word: 'apple',
      reviewCount: 1,
      description: '苹果',
      updatedAt: '1700000000000',
      createdAt: '1700000000000',
    });
    expect(c.getSnapshot()).toMatchObject({ collected: true, collectTotal: 1 });
    expect(console.log).toHaveBeenCalledWith('Auto collecting word: ', 'apple');
    // The next lookup is a review of it.
    await c.reviewCheck('apple', 'apple\n苹果', true);
    expect((await service().getItem('apple'))?.reviewCount).toBe(2);
    expect(c.getSnapshot().collectTotal).toBe(1);
  });

  it.each([
    ['auto collect off', false, true],
    ['an answer outside word mode', true, false],
  ])('collects nothing with %s', async (_, auto, wordMode) => {
    const c = collection(auto);
    await c.mount();
    await c.reviewCheck('apple', 'apple\n苹果', wordMode);
    expect(await service().countItems()).toBe(0);
    expect(c.getSnapshot()).toMatchObject({ collected: false, collectTotal: 0 });
  });

  it('prints a failing database and changes nothing', async () => {
    const c = collection(true, true);
    await c.mount();
    await c.reviewCheck('apple', 'apple\n苹果', true);
    expect(c.getSnapshot()).toMatchObject({ collected: false, collectTotal: 0 });
    expect(console.error).toHaveBeenCalled();
  });
});

describe('the collection toggle and the switch', () => {
  it('adds the word with its description, then removes it again', async () => {
    const c = collection();
    await c.mount();
    await c.toggle(' apple\n', 'apple\n苹果');
    expect((await service().getItem('apple'))?.description).toBe('苹果');
    expect(c.getSnapshot()).toMatchObject({ collected: true, collectTotal: 1 });
    await c.toggle(' apple\n', 'apple\n苹果');
    expect(await service().countItems()).toBe(0);
    expect(c.getSnapshot()).toMatchObject({ collected: false, collectTotal: 0 });
  });

  it('does not count twice a word that is there already though the view has not seen it', async () => {
    await service().putItem(item('apple'));
    const c = collection();
    await c.mount();
    await c.toggle('apple', 'apple\n苹果');
    expect(c.getSnapshot().collectTotal).toBe(1);
  });

  it('saves the switch at every change and not on mounting', async () => {
    const c = collection(false);
    await c.mount();
    c.setAutoCollect(true);
    c.setAutoCollect(true);
    c.setAutoCollect(false);
    await vi.waitFor(() => expect(saved).toEqual([true, false]));
  });

  it('keeps the count where it was after a listed word is removed and put back', async () => {
    await service().putItem(item('apple'));
    const c = collection();
    await c.mount();
    const listed = (await service().getItem('apple'))!;
    await c.removeListed('apple');
    expect(c.getSnapshot().collectTotal).toBe(0);
    await c.addListed(listed);
    expect(c.getSnapshot().collectTotal).toBe(1);
    expect(await service().getItem('apple')).toEqual(listed);
  });
});
