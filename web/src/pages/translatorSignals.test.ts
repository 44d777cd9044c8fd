import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import { followTranslatorSignals, newViewKey } from './translatorSignals';

let shell: FakeShell;
let seen: string[];

beforeEach(async () => {
  (globalThis as Record<string, unknown>).window = globalThis;
  shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'translator' });
  seen = [];
  await followTranslatorSignals({
    renewViewKey: () => seen.push('key'),
    newText: (text) => seen.push(`text ${text}`),
    openSettings: () => seen.push('settings'),
  });
});

describe('the translator page signals', () => {
  it('a view key is six lower-case hexadecimal digits, fresh each time', () => {
    const keys = new Set(Array.from({ length: 50 }, newViewKey));
    for (const key of keys) expect(key).toMatch(/^[0-9a-f]{6}$/);
    expect(keys.size).toBeGreaterThan(45);
  });

  it.each<[string, unknown, string[]]>([
    ['change-text', '  some text\n', ['key', 'text   some text\n']],
    ['change-text', '', []],
    ['show', '', ['key']],
    ['show-settings', null, ['key', 'settings']],
  ])('%s with %j', (event, payload, expected) => {
    shell.deliver(event, payload);
    expect(seen).toEqual(expected);
  });
});
