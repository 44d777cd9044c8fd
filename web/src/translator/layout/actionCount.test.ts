import { describe, expect, it } from 'vitest';
import type { Action } from '../../prompts';
import { rawActionCount, splitActions, visibleActionCount } from './actionCount';

describe('action-button count', () => {
  it.each([
    // header, language group, logo, selected button (undefined: none selected; null: not found), shown
    [400, 250, false, 80, 1, 1],
    [400, 250, false, undefined, 2, 2],
    [600, 250, false, 80, 7, 7],
    [600, 250, false, null, 6, 6],
    [600, 250, true, 80, 3, 3],
    [300, 250, false, 80, -1, 1],
    [300, 250, true, undefined, -4, 1],
    [1200, 250, false, 80, 23, 7],
    [1200, 250, true, undefined, 21, 7],
  ])('a %i px header, %i px languages, logo %s, selected %s: %i, shown %i', (header, languageGroup, logoShown, selectedButton, raw, shown) => {
    const widths = { header, languageGroup, logoShown, selectedButton };
    expect(rawActionCount(widths)).toBe(raw);
    expect(visibleActionCount(widths)).toBe(shown);
  });
});

describe('shown actions and the menu', () => {
  const actions = [1, 2, 3, 4, 5, 6].map((id) => ({ id, name: `a${id}` }) as Action);
  const ids = ({ shown, menu }: { shown: Action[]; menu: Action[] }) => [shown.map((a) => a.id), menu.map((a) => a.id)];
  it.each([
    ['none selected', undefined, 4, [[1, 2, 3, 4], [5, 6]]],
    ['a shown one selected', 2, 4, [[1, 2, 3, 4], [5, 6]]],
    ['a hidden one selected takes the last place', 6, 4, [[1, 2, 3, 6], [4, 5]]],
    ['one place only', 5, 1, [[5], [1, 2, 3, 4, 6]]],
  ])('%s', (_, selected, count, expected) => {
    expect(ids(splitActions(actions, actions.find((a) => a.id === selected), count))).toEqual(expected);
  });
});
