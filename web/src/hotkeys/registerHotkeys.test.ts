import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import type { Settings } from '../settings/settingKeys';
import { invalidateDesktopSettingsCache } from '../settings/store';
import { isModifiersOnly } from './chords';
import { registerAllHotkeys } from './registerHotkeys';

let shell: FakeShell;
let notifications: [string, string][];
let printed: string[];

function start(config: Record<string, unknown>) {
  (globalThis as Record<string, unknown>).window = globalThis;
  shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'translator', config: JSON.stringify(config) });
  for (const cmd of [
    'show_translator_window_with_selected_text_command',
    'show_translator_window_command',
    'start_ocr',
    'show_quick_translator_window_command',
    'writing_command',
  ])
    shell.commands[cmd] = () => null;
  invalidateDesktopSettingsCache();
}

beforeEach(() => {
  notifications = [];
  printed = [];
  vi.stubGlobal(
    'Notification',
    class {
      static permission = 'granted';
      constructor(title: string, options: { body: string }) {
        notifications.push([title, options.body]);
      }
    },
  );
  vi.spyOn(console, 'log').mockImplementation((line: string) => void printed.push(line));
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const settled = (rows: Promise<void>[]) => Promise.allSettled(rows);
const shortcutCalls = () => shell.calls.filter((c) => c.cmd.startsWith('plugin:global-shortcut|'));

describe('modifiers-only chords', () => {
  it.each([
    ['Ctrl+Shift', true],
    ['cmdorctrl + shift', true],
    [' Alt +SUPER ', true],
    ['CommandOrControl+Option+Command+Cmd+Control+CommandOrCtrl+CmdOrControl', true],
    ['ctrl+shift+k', false],
    ['Alt+Space', false],
    ['F7', false],
    ['ctrl++', false],
  ])('%j is modifiers-only: %s', (chord, expected) => {
    expect(isModifiersOnly(chord)).toBe(expected);
  });
});

describe('registering the hotkeys when the page mounts', () => {
  it('binds each set chord to its command, prints its line and leaves unset rows alone', async () => {
    start({ hotkey: 'ctrl+alt+t', ocrHotkey: 'alt+o', quickTranslatorHotkey: '', writingHotkey: 'ctrl+alt+w' });
    const results = await settled(await registerAllHotkeys());
    expect(results.map((r) => r.status)).toEqual(['fulfilled', 'fulfilled', 'fulfilled', 'fulfilled', 'fulfilled']);
    expect(shell.hotkeys().sort()).toEqual(['alt+o', 'ctrl+alt+t', 'ctrl+alt+w']);
    expect(printed.sort()).toEqual(['OCR hotkey registered', 'register hotkey success', 'writing hotkey registered']);

    shell.pressHotkey('ctrl+alt+t');
    shell.pressHotkey('ctrl+alt+w');
    shell.pressHotkey('ctrl+alt+w');
    shell.pressHotkey('alt+o');
    const invoked = shell.calls.filter((c) => !c.cmd.startsWith('plugin:') && c.cmd !== 'get_config_content');
    expect(invoked).toEqual([
      { cmd: 'show_translator_window_with_selected_text_command', args: {} },
      { cmd: 'writing_command', args: {} },
      { cmd: 'writing_command', args: {} },
      { cmd: 'start_ocr', args: {} },
    ]);
    expect(shell.calls.some((c) => c.cmd === 'plugin:event|emit')).toBe(false);
  });

  it('refuses a chord of modifiers alone with a notification and binds nothing for it', async () => {
    start({ hotkey: 'Ctrl+Shift', writingHotkey: 'cmdorctrl + shift', displayWindowHotkey: 'alt+d' });
    await settled(await registerAllHotkeys());
    expect(notifications).toEqual([
      ['Cannot bind hotkey', 'Hotkey must contain at least one normal key: Ctrl+Shift'],
      ['Cannot bind hotkey', 'Hotkey must contain at least one normal key: cmdorctrl + shift'],
    ]);
    expect(shell.hotkeys()).toEqual(['alt+d']);
  });

  it('starts every row at once: a refused or stalled row neither stops nor holds up the others', async () => {
    start({ hotkey: 'ctrl+f7', displayWindowHotkey: 'alt+d', ocrHotkey: 'alt+o', writingHotkey: 'alt+w' });
    const register = shell.commands['plugin:global-shortcut|register'];
    shell.commands['plugin:global-shortcut|register'] = (args) => {
      const [chord] = args.shortcuts as string[];
      if (chord === 'ctrl+f7') throw 'the hotkey "ctrl+f7" is already taken by another program';
      if (chord === 'alt+o') return new Promise(() => undefined);
      return register(args);
    };
    const rows = await registerAllHotkeys();
    const results = await Promise.race([
      settled([rows[0], rows[1], rows[3], rows[4]]),
      new Promise((resolve) => setTimeout(resolve, 1000, 'held up')),
    ]);
    expect(results).toEqual([
      { status: 'rejected', reason: 'the hotkey "ctrl+f7" is already taken by another program' },
      { status: 'fulfilled', value: undefined },
      { status: 'fulfilled', value: undefined },
      { status: 'fulfilled', value: undefined },
    ]);
    expect(shell.hotkeys().sort()).toEqual(['alt+d', 'alt+w']);
  });

  it('takes over a chord the plug-in already holds for the page', async () => {
    start({ hotkey: 'alt+t' });
    await settled(await registerAllHotkeys());
    await settled(await registerAllHotkeys());
    expect(shortcutCalls().map((c) => c.cmd.split('|')[1])).toEqual([
      'is_registered',
      'register',
      'is_registered',
      'unregister',
      'register',
    ]);
    expect(shell.hotkeys()).toEqual(['alt+t']);
  });
});

describe('registering the hotkeys after a save', () => {
  const before = {
    hotkey: 'alt+a',
    displayWindowHotkey: 'alt+d',
    ocrHotkey: 'ctrl+shift',
    writingHotkey: 'alt+w',
  } as Settings;

  it('announces the save first, then releases the old chords and binds the new ones', async () => {
    start({ hotkey: 'alt+b', displayWindowHotkey: 'alt+d', ocrHotkey: 'alt+o', writingHotkey: '' });
    for (const chord of ['alt+a', 'alt+d', 'alt+w']) shell.commands['plugin:global-shortcut|register']({ shortcuts: [chord] });
    await settled(await registerAllHotkeys(before));

    const sequence = shell.calls.map((c) => c.cmd).filter((cmd) => cmd.startsWith('plugin:'));
    expect(sequence[0]).toBe('plugin:event|emit');
    expect(shell.calls[0]).toEqual({ cmd: 'plugin:event|emit', args: { event: 'config-updated-event', payload: null } });
    expect(shell.hotkeys().sort()).toEqual(['alt+b', 'alt+d', 'alt+o']);
    const unregistered = shortcutCalls()
      .filter((c) => c.cmd.endsWith('|unregister'))
      .flatMap((c) => c.args.shortcuts);
    expect(unregistered.sort()).toEqual(['alt+a', 'alt+d', 'alt+w']);
    // The unchanged chord is released and taken again.
    const ofUnchanged = shortcutCalls().filter((c) => c.args.shortcut === 'alt+d' || String(c.args.shortcuts) === 'alt+d');
    expect(ofUnchanged.map((c) => c.cmd.split('|')[1])).toEqual(['is_registered', 'unregister', 'is_registered', 'register']);
    // A modifiers-only chord was never bound, so nothing asks after it.
    expect(shortcutCalls().some((c) => c.args.shortcut === 'ctrl+shift')).toBe(false);
  });

  it('leaves the old chord released when the new one is modifiers-only', async () => {
    start({ hotkey: 'Shift+Alt' });
    shell.commands['plugin:global-shortcut|register']({ shortcuts: ['alt+a'] });
    await settled(await registerAllHotkeys({ hotkey: 'alt+a' } as Settings));
    expect(shell.hotkeys()).toEqual([]);
    expect(notifications).toEqual([['Cannot bind hotkey', 'Hotkey must contain at least one normal key: Shift+Alt']]);
  });
});
