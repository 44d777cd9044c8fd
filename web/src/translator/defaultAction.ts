// The action selected at start, named by the setting `defaultTranslateMode`:
// "nop" or nothing selects none, a whole number is an action id, anything
// else an action mode.

import type { ActionService } from '../db';
import type { Action } from '../prompts';

export async function findDefaultAction(
  mode: string | undefined,
  actions: Pick<ActionService, 'get' | 'getByMode'>,
): Promise<Action | undefined> {
  if (!mode || mode === 'nop') return undefined;
  const id = Number(mode);
  if (mode.trim() !== '' && Number.isInteger(id)) return actions.get(id);
  return actions.getByMode(mode);
}
