import { describe, expect, it } from 'vitest';
import { hotkeyKeys, hotkeyText, keyName } from '../../hotkeys/hotkeyText';
import { readDuration, typedNumber, withUnit } from './duration';
import { autoChosenModel, filterModels } from './modelChoice';
import { flag, withoutCredentials } from './proxyTest';

describe('hotkey text', () => {
  it.each([
    ['ControlLeft', 'ctrl'],
    ['ShiftRight', 'shift'],
    ['AltLeft', 'alt'],
    ['MetaLeft', 'meta'],
    ['KeyK', 'k'],
    ['Digit1', '1'],
    ['Numpad5', '5'],
    ['ArrowUp', 'up'],
    ['Space', 'space'],
    ['Enter', 'enter'],
    ['F5', 'f5'],
    ['Escape', 'escape'],
  ])('%s is named %s', (code, name) => expect(keyName(code)).toBe(name));

  it('joins the keys in press order, the system key as CommandOrControl', () => {
    expect(hotkeyText(['ctrl', 'shift', 'k'])).toBe('ctrl+shift+k');
    expect(hotkeyText(['meta', 'space'])).toBe('CommandOrControl+space');
  });

  it('reads stored values with "-" and blanks', () => {
    expect(hotkeyKeys('ctrl-shift+ k')).toEqual(['ctrl', 'shift', 'k']);
    expect(hotkeyKeys('')).toEqual([]);
    expect(hotkeyKeys(undefined)).toEqual([]);
  });
});

describe('durations and numbers', () => {
  it.each([
    ['5m', { amount: 5, unit: 'm' }],
    ['30s', { amount: 30, unit: 's' }],
    ['2h', { amount: 2, unit: 'h' }],
    ['-1m', { amount: -1, unit: 'forever' }],
    ['soon', { amount: 0, unit: 's' }],
    [undefined, { amount: 0, unit: 's' }],
  ])('%s reads as %o', (value, read) => expect(readDuration(value)).toEqual(read));

  it('writes Forever as -1m and a negative number as 1 under another unit', () => {
    expect(withUnit(5, 'forever')).toBe('-1m');
    expect(withUnit(-1, 'h')).toBe('1h');
    expect(withUnit(10, 's')).toBe('10s');
  });

  it('takes typed numbers as they are, empty as 0, and ignores text', () => {
    expect(typedNumber('100', 15)).toBe(100);
    expect(typedNumber('', 15)).toBe(0);
    expect(typedNumber('abc', 15)).toBe(15);
    expect(typedNumber('1.5', 15)).toBe(15);
  });
});

describe('model choice', () => {
  const models = [
    { id: 'gpt-4o', name: 'gpt-4o' },
    { id: 'gpt-5-nano', name: 'gpt-5-nano' },
  ];
  it('prefers gpt-5-nano for OpenAI, else the first real model', () => {
    expect(autoChosenModel('OpenAI', models)).toBe('gpt-5-nano');
    expect(autoChosenModel('Groq', models)).toBe('gpt-4o');
    expect(autoChosenModel('Groq', [{ id: '__custom__', name: 'c' }, ...models])).toBe('gpt-4o');
    expect(autoChosenModel('Groq', [])).toBeUndefined();
  });
  it('filters by id or name, and offers all when nothing matches', () => {
    expect(filterModels(models, 'NANO')).toEqual([models[1]]);
    expect(filterModels(models, 'llama')).toEqual(models);
  });
});

describe('the proxy test', () => {
  it('leaves the user name and password out of its failure text', () => {
    const proxy = { basicAuth: { username: 'proxy-user', password: 'p@ss word' } };
    const text = 'could not connect to http://proxy-user:p%40ss%20word@127.0.0.1:1 (p@ss word)';
    expect(withoutCredentials(text, proxy)).toBe('could not connect to http://***:***@127.0.0.1:1 (***)');
    expect(withoutCredentials('timed out', {})).toBe('timed out');
  });
  it('turns the country code into its flag', () => expect(flag('de')).toBe('🇩🇪'));
});
