// The one browser database every window's page opens: the same origin serves
// them all, so they share it. Dexie stores version n as 10·n on disk, which is
// why the two schema versions stand there as 40 and 50.

import Dexie, { type EntityTable } from 'dexie';
import type { Action } from '../prompts';

export interface HistoryRecord {
  id?: number;
  text: string;
  translatedText: string;
  sourceLang: string;
  targetLang: string;
  actionId?: number;
  actionName?: string;
  actionMode?: string;
  provider: string;
  engineModel: string;
  wordMode: boolean;
  tokenCount: number;
  favorite?: boolean;
  createdAt?: number;
  updatedAt?: number;
}

export interface VocabularyRecord {
  word: string;
  reviewCount?: number;
  description: string;
  updatedAt: string;
  createdAt: string;
}

export const databaseName = 'velmora';

export type VelmoraDb = Dexie & {
  vocabulary: EntityTable<VocabularyRecord, 'word'>;
  action: EntityTable<Action, 'id'>;
  history: EntityTable<HistoryRecord, 'id'>;
};

const vocabularyIndexes = 'word, reviewCount, description, updatedAt, createdAt';
const actionIndexes =
  '++id, idx, mode, name, icon, rolePrompt, commandPrompt, outputRenderingFormat, updatedAt, createdAt';
const historyIndexes =
  '++id, createdAt, updatedAt, text, translatedText, sourceLang, targetLang, actionId, actionMode, favorite';

// A fresh connection; Dexie opens it on its first query.
export function openDatabase(): VelmoraDb {
  const db = new Dexie(databaseName) as VelmoraDb;
  db.version(4).stores({ vocabulary: vocabularyIndexes, action: actionIndexes });
  db.version(5).stores({ vocabulary: vocabularyIndexes, action: actionIndexes, history: historyIndexes });
  return db;
}

let pageDatabase: VelmoraDb | undefined;

// The page's connection, made on first use and kept for the page's life.
export function database(): VelmoraDb {
  pageDatabase ??= openDatabase();
  return pageDatabase;
}

export function nowText(): string {
  return String(Date.now());
}
