// Lists that re-run their query whenever the table changes, in this window or
// another: Dexie tells every connection of the origin about each write.

import { useEffect } from 'react';
import { useLiveQuery } from 'dexie-react-hooks';
import type { Action } from '../prompts';
import { actionService } from './actionService';
import { database, type HistoryRecord } from './database';
import { historyService, type HistoryListOptions } from './historyService';

// Seeding writes, which a live query may not do: the page lists once to seed,
// and the live part only reads, seeing the seeded rows as one more change.
export function useActions(): Action[] | undefined {
  useEffect(() => {
    actionService.list().catch((error: unknown) => console.error('listing the actions failed:', error));
  }, []);
  return useLiveQuery(() => database().action.orderBy('idx').toArray(), []);
}

export function useHistory(options: HistoryListOptions): HistoryRecord[] | undefined {
  const key = JSON.stringify(options);
  return useLiveQuery(() => historyService.list(options), [key]);
}
