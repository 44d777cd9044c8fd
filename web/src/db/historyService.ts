// The only way to the `history` table. Its times are numbers, unlike the
// other two tables; records stay until the user deletes them.

import { database, type HistoryRecord, type VelmoraDb } from './database';

export interface HistoryListOptions {
  search?: string;
  actionId?: number;
  actionMode?: string;
  sourceLang?: string;
  targetLang?: string;
  favoritesOnly?: boolean;
  limit?: number;
}

// Whether a record passes the listing's filters; `actionId` wins over
// `actionMode` when both are given.
export function historyFilter(options: HistoryListOptions): (record: HistoryRecord) => boolean {
  const search = options.search?.trim().toLowerCase() ?? '';
  return (record) => {
    if (options.favoritesOnly && !record.favorite) return false;
    if (options.actionId !== undefined) {
      if (record.actionId !== options.actionId) return false;
    } else if (options.actionMode && record.actionMode !== options.actionMode) return false;
    if (options.sourceLang && record.sourceLang !== options.sourceLang) return false;
    if (options.targetLang && record.targetLang !== options.targetLang) return false;
    if (!search) return true;
    return [record.text, record.translatedText, record.actionName ?? ''].some((field) =>
      field.toLowerCase().includes(search),
    );
  };
}

export function historyServiceFor(db: () => VelmoraDb) {
  async function create(record: HistoryRecord): Promise<HistoryRecord> {
    const now = Date.now();
    const stored = { favorite: false, createdAt: now, updatedAt: now, ...record };
    const id = await db().history.add(stored);
    return { ...stored, id };
  }

  async function update(id: number, changes: Partial<HistoryRecord>): Promise<void> {
    await db().history.update(id, { ...changes, updatedAt: Date.now() });
  }

  async function updateFavorite(id: number, favorite: boolean): Promise<void> {
    await db().history.update(id, { favorite, updatedAt: Date.now() });
  }

  async function remove(id: number): Promise<void> {
    await db().history.delete(id);
  }

  async function clear(): Promise<void> {
    await db().history.clear();
  }

  // Newest `updatedAt` first; the index orders equal times by key, so the
  // reversed walk gives the later record first among them.
  function list(options: HistoryListOptions = {}): Promise<HistoryRecord[]> {
    let records = db().history.orderBy('updatedAt').reverse().filter(historyFilter(options));
    if (options.limit !== undefined) records = records.limit(options.limit);
    return records.toArray();
  }

  return { create, update, updateFavorite, delete: remove, clear, list };
}

export type HistoryService = ReturnType<typeof historyServiceFor>;

export const historyService: HistoryService = historyServiceFor(database);
