import { describe, expect, it } from 'vitest';
import type { Action } from '../prompts';
import { reorderedActions } from './reorder';

const list = (names: string[]): Action[] => names.map((name, idx) => ({ id: idx + 10, idx, name }));
const order = (actions: Action[]) => actions.map((a) => [a.name, a.idx]);

describe('reorderedActions', () => {
  it.each([
    ['the first to the last place', 0, 3, ['b', 'c', 'd', 'a']],
    ['the last to the first place', 3, 0, ['d', 'a', 'b', 'c']],
    ['one step down', 1, 2, ['a', 'c', 'b', 'd']],
    ['onto its own place', 2, 2, ['a', 'b', 'c', 'd']],
  ])('moves %s and numbers every action from 0', (_, from, to, names) => {
    const moved = reorderedActions(list(['a', 'b', 'c', 'd']), from, to);
    expect(order(moved)).toEqual(names.map((name, idx) => [name, idx]));
  });

  it('keeps each record whole and leaves the given list alone', () => {
    const actions = list(['a', 'b']);
    const moved = reorderedActions(actions, 0, 1);
    expect(moved[1]).toEqual({ id: 10, idx: 1, name: 'a' });
    expect(order(actions)).toEqual([['a', 0], ['b', 1]]);
  });
});
