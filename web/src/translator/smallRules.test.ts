import { describe, expect, it, vi } from 'vitest';
import type { Settings } from '../settings/settingKeys';
import { keyMove, mouseMove } from './backForwardKeys';
import { findDefaultAction } from './defaultAction';
import { lacksCredentials } from './settingsCredentials';

describe('back/forward keys', () => {
  const key = (key: string, mods: Partial<Record<'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey', boolean>> = {}) =>
    keyMove({ key, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...mods });

  it.each([
    ['[', { ctrlKey: true }, 'back'],
    [']', { ctrlKey: true }, 'forward'],
    ['[', { metaKey: true }, 'back'],
    [']', { metaKey: true }, 'forward'],
    ['[', {}, undefined],
    ['[', { ctrlKey: true, shiftKey: true }, undefined],
    [']', { ctrlKey: true, altKey: true }, undefined],
    ['p', { ctrlKey: true }, undefined],
  ] as const)('%s with %o', (k, mods, move) => {
    expect(key(k, mods)).toBe(move);
  });

  it.each([
    [3, 'back'],
    [4, 'forward'],
    [0, undefined],
    [2, undefined],
  ] as const)('mouse button %i', (button, move) => {
    expect(mouseMove({ button })).toBe(move);
  });
});

describe('default action', () => {
  const actions = {
    get: vi.fn(async (id: number) => ({ id, name: `by id ${id}` })),
    getByMode: vi.fn(async (mode: string) => ({ name: `by mode ${mode}` })),
  };

  it.each([
    [undefined, undefined],
    ['', undefined],
    ['nop', undefined],
    ['3', { id: 3, name: 'by id 3' }],
    ['polishing', { name: 'by mode polishing' }],
  ])('%s selects %o', async (mode, expected) => {
    expect(await findDefaultAction(mode, actions)).toEqual(expected);
  });
});

describe('credentials before the first translation', () => {
  const settings = (s: Partial<Settings>) => s as Settings;
  it.each([
    [{ provider: 'OpenAI', apiKeys: '' }, true],
    [{ provider: 'OpenAI', apiKeys: 'sk-1' }, false],
    [{ provider: 'Azure' }, true],
    [{ provider: 'ChatGPT', chatgptModel: 'gpt-4o' }, false],
    [{ provider: 'MiniMax' }, true],
    [{ provider: 'Moonshot', moonshotAPIKey: 'k' }, false],
    [{ provider: 'Groq' }, true],
    [{ provider: 'Claude' }, false],
    [{ provider: 'Ollama' }, false],
  ] as const)('%o lacks them: %s', (s, lacks) => {
    expect(lacksCredentials(settings(s))).toBe(lacks);
  });
});
