// A drop in the action list as the records to store: the action moves from
// one place to the other and every action takes its new place as `idx`.

import type { Action } from '../prompts';

export function reorderedActions(actions: readonly Action[], from: number, to: number): Action[] {
  const moved = [...actions];
  const [action] = moved.splice(from, 1);
  if (action === undefined) return [...actions];
  moved.splice(to, 0, action);
  return moved.map((a, idx) => ({ ...a, idx }));
}
