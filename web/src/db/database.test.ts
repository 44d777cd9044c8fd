import 'fake-indexeddb/auto';
import Dexie, { liveQuery } from 'dexie';
import { afterEach, describe, expect, it } from 'vitest';
import { builtinActions } from '../prompts';
import { actionServiceFor } from './actionService';
import { collectionCsv } from './collectionCsv';
import { databaseName, openDatabase, type HistoryRecord, type VelmoraDb } from './database';
import { historyServiceFor, type HistoryListOptions } from './historyService';
import { vocabularyServiceFor } from './vocabularyService';

// Each "window" is a connection of its own to the one database.
const opened: VelmoraDb[] = [];
function connection(): VelmoraDb {
  const db = openDatabase();
  opened.push(db);
  return db;
}

afterEach(async () => {
  for (const db of opened.splice(0)) db.close();
  await Dexie.delete(databaseName);
});

const modes = builtinActions.map((action) => action.mode);

describe('actions', () => {
  it('seeds the built-in actions once when two windows list at once', async () => {
    const [first, second] = [connection(), connection()];
    const lists = await Promise.all([actionServiceFor(() => first).list(), actionServiceFor(() => second).list()]);
    for (const list of lists) {
      expect(list.map((action) => [action.idx, action.mode])).toEqual(modes.map((mode, idx) => [idx, mode]));
    }
    expect(await first.action.count()).toBe(5);
    expect(typeof lists[0][0].createdAt).toBe('string');
    expect(first.backendDB().version).toBe(50);
  });

  it('adds missing built-in actions after the user actions, and only once', async () => {
    const db = connection();
    await db.action.bulkAdd(['a', 'b', 'c'].map((name, idx) => ({ name, idx, commandPrompt: name })));
    const service = actionServiceFor(() => db);
    await service.list();
    const again = await service.list();
    expect(again.map((action) => [action.idx, action.mode ?? action.name])).toEqual([
      [0, 'a'],
      [1, 'b'],
      [2, 'c'],
      ...modes.map((mode, i) => [3 + i, mode]),
    ]);
  });

  it('closes the idx gap of a deleted user action and leaves built-in ones alone', async () => {
    const db = connection();
    const service = actionServiceFor(() => db);
    await db.action.bulkAdd([
      { name: 'Translate', mode: 'translate', idx: 0 },
      ...['b', 'c', 'd', 'e'].map((name, i) => ({ name, idx: i + 1 })),
    ]);
    const b = await db.action.where('name').equals('b').first();
    await service.delete(b!.id!);
    await service.delete((await service.getByMode('translate'))!.id!);
    await service.delete(999);
    const left = await db.action.orderBy('idx').toArray();
    expect(left.map((action) => [action.idx, action.name])).toEqual([
      [0, 'Translate'],
      [1, 'c'],
      [2, 'd'],
      [3, 'e'],
    ]);
  });

  it('creates at the end, refuses a nameless action and drops fields changed to absent', async () => {
    const db = connection();
    const service = actionServiceFor(() => db);
    await service.list();
    await expect(service.create({ commandPrompt: 'x' })).rejects.toThrow('name is required');
    expect(await db.action.count()).toBe(5);
    const made = await service.create({ name: 'Mine', commandPrompt: 'do', provider: 'Claude', apiModel: 'm' });
    expect(made.idx).toBe(5);
    expect(await service.get(made.id!)).toEqual(made);
    const changed = await service.update(made, { provider: undefined, apiModel: undefined, name: 'Ours' });
    const stored = await service.get(made.id!);
    expect(stored).toEqual(changed);
    expect(stored).not.toHaveProperty('provider');
    expect(stored).not.toHaveProperty('apiModel');
    expect(stored?.name).toBe('Ours');
  });

  it('reaches another window through a live query', async () => {
    const [watcher, writer] = [connection(), connection()];
    const seen: number[] = [];
    const subscription = liveQuery(() => watcher.action.count()).subscribe((count) => seen.push(count));
    await actionServiceFor(() => writer).list();
    await expect.poll(() => seen.at(-1)).toBe(5);
    subscription.unsubscribe();
  });
});

describe('history', () => {
  const base: HistoryRecord = {
    text: '',
    translatedText: '',
    sourceLang: 'en',
    targetLang: 'zh-Hans',
    provider: 'OpenAI',
    engineModel: 'm',
    wordMode: false,
    tokenCount: 1,
  };
  const records: HistoryRecord[] = [
    { ...base, text: 'one', translatedText: 'Hello world', actionId: 1, actionMode: 'translate', updatedAt: 10 },
    { ...base, text: 'two', translatedText: 'x', actionId: 2, actionMode: 'polishing', updatedAt: 30, favorite: true },
    { ...base, text: 'three', translatedText: 'hello', actionId: 1, actionMode: 'translate', updatedAt: 20 },
    { ...base, text: 'four', translatedText: 'y', actionName: 'Mine HELLO', sourceLang: 'ja', updatedAt: 20 },
    { ...base, text: 'five', translatedText: 'z', actionId: 3, actionMode: 'translate', targetLang: 'fr', updatedAt: 5 },
  ];

  const cases: [string, HistoryListOptions, string[]][] = [
    ['newest first, ties by later id', {}, ['two', 'four', 'three', 'one', 'five']],
    ['favourites only', { favoritesOnly: true }, ['two']],
    ['actionId wins over actionMode', { actionId: 1, actionMode: 'polishing' }, ['three', 'one']],
    ['actionMode', { actionMode: 'translate' }, ['three', 'one', 'five']],
    ['languages', { sourceLang: 'en', targetLang: 'fr' }, ['five']],
    ['search trimmed, any case, actionName too', { search: '  HeLLo ' }, ['four', 'three', 'one']],
    ['limit counts matches', { actionMode: 'translate', limit: 2 }, ['three', 'one']],
  ];

  it.each(cases)('lists %s', async (_name, options, texts) => {
    const db = connection();
    const service = historyServiceFor(() => db);
    for (const record of records) await service.create(record);
    expect((await service.list(options)).map((record) => record.text)).toEqual(texts);
  });

  it('stamps new records and updates', async () => {
    const db = connection();
    const service = historyServiceFor(() => db);
    const made = await service.create({ ...base, text: 't' });
    expect(made).toMatchObject({ favorite: false, id: 1 });
    expect(typeof made.createdAt).toBe('number');
    await service.updateFavorite(made.id!, true);
    expect(await db.history.get(made.id!)).toMatchObject({ favorite: true, text: 't' });
  });
});

describe('vocabulary', () => {
  const item = (word: string, reviewCount?: number) => ({
    word,
    ...(reviewCount === undefined ? {} : { reviewCount }),
    description: '',
    updatedAt: '1',
    createdAt: '1',
  });

  it('lists by word, by frequency without uncounted words, and by key', async () => {
    const db = connection();
    const service = vocabularyServiceFor(() => db);
    for (const record of [item('b', 3), item('a', 1), item('c'), item('d', 7)]) await service.putItem(record);
    expect((await service.listItems()).map((r) => r.word)).toEqual(['a', 'b', 'c', 'd']);
    expect((await service.listFrequencyItems(10)).map((r) => r.word)).toEqual(['d', 'b', 'a']);
    expect(await service.isCollected('c')).toBe(true);
    expect(await service.isCollected('C')).toBe(false);
    expect((await service.listRandomItems(10)).map((r) => r.word)).toEqual(['a', 'b', 'c', 'd']);
  });

  it('draws different records at random in the order drawn', async () => {
    const db = connection();
    const draws = [0.5, 0.5, 0.0, 0.99, 0.5, 0.25];
    const service = vocabularyServiceFor(() => db, () => draws.shift() ?? Math.random());
    await db.vocabulary.bulkPut(Array.from({ length: 50 }, (_, i) => item(`w${String(i).padStart(2, '0')}`, 1)));
    const three = await service.listRandomItems(3);
    expect(three.map((r) => r.word)).toEqual(['w25', 'w00', 'w49']);
    const ten = await service.listRandomItems(10);
    expect(new Set(ten.map((r) => r.word)).size).toBe(10);
  });
});

describe('collection CSV', () => {
  it('writes the header and the records byte for byte', () => {
    const records = [
      { word: 'apple', reviewCount: 2, description: 'a "red" fruit', updatedAt: '1700000000001', createdAt: '1700000000000' },
      { word: 'pear', reviewCount: 1, description: 'green', updatedAt: '2', createdAt: '3' },
    ];
    expect(collectionCsv(records)).toBe(
      'word,reviewCount,description,updatedAt,createdAt,\r\n' +
        '"apple","2","a ""red"" fruit",\t1700000000001,"1700000000000",\r\n' +
        '"pear","1","green",\t2,"3",\r\n',
    );
  });
});
