// The only way to the `action` table. Every change runs in one read-write
// transaction, so the database orders them against each other across windows.

import { builtinActions, type Action } from '../prompts';
import { database, nowText, type VelmoraDb } from './database';

const copiedFields = [
  'name',
  'mode',
  'icon',
  'rolePrompt',
  'commandPrompt',
  'outputRenderingFormat',
  'provider',
  'apiModel',
  'thinking',
  'thinkingLevel',
] as const satisfies readonly (keyof Action)[];

export function actionServiceFor(db: () => VelmoraDb) {
  // Adds each missing built-in action at the end, then lists by `idx`; the
  // transaction makes two windows listing at once seed each action once.
  async function list(): Promise<Action[]> {
    const table = db().action;
    return db().transaction('rw', table, async () => {
      let next = await table.count();
      for (const builtin of builtinActions) {
        if ((await table.where('mode').equals(builtin.mode).count()) > 0) continue;
        const now = nowText();
        await table.add({ ...builtin, idx: next, createdAt: now, updatedAt: now });
        next += 1;
      }
      return table.orderBy('idx').toArray();
    });
  }

  async function create(values: Partial<Action>): Promise<Action> {
    if (!values.name) throw new Error('name is required');
    const table = db().action;
    return db().transaction('rw', table, async () => {
      const record: Action = { name: values.name as string };
      for (const field of copiedFields) {
        if (values[field] !== undefined) Object.assign(record, { [field]: values[field] });
      }
      const now = nowText();
      Object.assign(record, { idx: await table.count(), createdAt: now, updatedAt: now });
      const id = await table.add(record);
      return { ...record, id };
    });
  }

  // A change to `undefined` removes that field from the stored record.
  async function update(stored: Action, changes: Partial<Action>): Promise<Action> {
    const table = db().action;
    return db().transaction('rw', table, async () => {
      const record: Record<string, unknown> = { ...stored, ...changes, updatedAt: nowText() };
      for (const [field, value] of Object.entries(record)) {
        if (value === undefined) delete record[field];
      }
      await table.put(record as unknown as Action);
      return record as unknown as Action;
    });
  }

  async function bulkPut(records: Action[]): Promise<void> {
    await db().action.bulkPut(records);
  }

  function get(id: number): Promise<Action | undefined> {
    return db().action.get(id);
  }

  function getByMode(mode: string): Promise<Action | undefined> {
    return db().action.where('mode').equals(mode).first();
  }

  // Built-in and missing actions stay as they are; a user action's removal
  // closes the gap it leaves in `idx`.
  async function remove(id: number): Promise<void> {
    const table = db().action;
    await db().transaction('rw', table, async () => {
      const action = await table.get(id);
      if (!action || action.mode !== undefined || action.idx === undefined) return;
      await table
        .where('idx')
        .above(action.idx)
        .modify((later) => {
          later.idx = (later.idx as number) - 1;
        });
      await table.delete(id);
    });
  }

  return { list, create, update, bulkPut, get, getByMode, delete: remove };
}

export type ActionService = ReturnType<typeof actionServiceFor>;

export const actionService: ActionService = actionServiceFor(database);
