// How the history page ties entries to actions: the filter's value for an
// action, the listing options it stands for, and the action an entry names.

import type { HistoryListOptions, HistoryRecord } from '../db';
import type { Action } from '../prompts';

// An action with a numeric id is filtered by id, one without by its mode.
export function actionFilterValue(action: Action): string {
  return typeof action.id === 'number' ? `id:${action.id}` : `mode:${action.mode ?? ''}`;
}

export function filterByAction(actions: Action[], value: string): Pick<HistoryListOptions, 'actionId' | 'actionMode'> {
  const action = actions.find((a) => actionFilterValue(a) === value);
  if (!action) return {};
  return typeof action.id === 'number' ? { actionId: action.id } : { actionMode: action.mode };
}

// The action of the entry's `actionId`, else the built-in action of its `actionMode`.
export function actionForRecord(actions: Action[], record: HistoryRecord): Action | undefined {
  return (
    actions.find((a) => record.actionId !== undefined && a.id === record.actionId) ??
    actions.find((a) => a.mode !== undefined && a.mode === record.actionMode)
  );
}
