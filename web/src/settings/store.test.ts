import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import {
  desktopBrowser,
  followConfigUpdates,
  getSettings,
  invalidateDesktopSettingsCache,
  saveSettings,
} from './store';

let shell: FakeShell;

function start(config: string) {
  (globalThis as Record<string, unknown>).window = globalThis;
  shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'settings', config });
  invalidateDesktopSettingsCache();
}

const file = () => JSON.parse(shell.files['config.json']);

describe('settings store', () => {
  beforeEach(() => start('{"hotkey":"Alt+X","fontSize":20,"someoneElses":{"kept":true}}'));

  it('reads once and answers the page copy until it is dropped', async () => {
    expect((await getSettings()).fontSize).toBe(20);
    shell.files['config.json'] = '{"fontSize":30}';
    expect((await getSettings()).fontSize).toBe(20);
    invalidateDesktopSettingsCache();
    expect((await getSettings()).fontSize).toBe(30);
    expect(shell.calls.filter((c) => c.cmd === 'get_config_content')).toHaveLength(2);
  });

  it('answers exactly the keys asked for', async () => {
    expect(await desktopBrowser.storage.sync.get(['fontSize', 'nothing'])).toEqual({ fontSize: 20, nothing: undefined });
  });

  it('writes compact JSON to the temporary file and renames it over config.json', async () => {
    await saveSettings({ uiFontSize: 16 });
    const fsCalls = shell.calls.filter((c) => c.cmd.startsWith('plugin:fs|'));
    expect(fsCalls).toEqual([
      {
        cmd: 'plugin:fs|write_text_file',
        args: {
          path: 'config.json.tmp',
          contents: '{"hotkey":"Alt+X","fontSize":20,"someoneElses":{"kept":true},"uiFontSize":16}',
          baseDir: 'AppConfig',
        },
      },
      { cmd: 'plugin:fs|rename', args: { oldPath: 'config.json.tmp', newPath: 'config.json', baseDir: 'AppConfig' } },
    ]);
    expect(shell.files['config.json.tmp']).toBeUndefined();
    expect((await getSettings()).uiFontSize).toBe(16);
  });

  it('leaves a key given as undefined as it was and clears one given as empty text', async () => {
    await saveSettings({ hotkey: undefined, fontSize: 18 });
    expect(file()).toMatchObject({ hotkey: 'Alt+X', fontSize: 18 });
    await saveSettings({ hotkey: '' });
    expect(file().hotkey).toBe('');
  });

  it('does not write the defaults it reads', async () => {
    await getSettings();
    await saveSettings({ fontSize: 21 });
    expect(Object.keys(file())).toEqual(['hotkey', 'fontSize', 'someoneElses']);
  });

  it('never reverts what another window saved after this page read its copy', async () => {
    await getSettings();
    // Another window's save lands in the file; this page's copy is older.
    shell.files['config.json'] = JSON.stringify({ ...file(), themeType: 'dark' });
    await saveSettings({ fontSize: 22 });
    expect(file()).toEqual({ hotkey: 'Alt+X', fontSize: 22, someoneElses: { kept: true }, themeType: 'dark' });
  });

  it('runs the saves of one page one after the other', async () => {
    await Promise.all([saveSettings({ fontSize: 1 }), saveSettings({ uiFontSize: 2 }), saveSettings({ iconSize: 3 })]);
    expect(file()).toMatchObject({ fontSize: 1, uiFontSize: 2, iconSize: 3 });
  });

  it('reports a failed write and keeps the file and the page copy', async () => {
    await getSettings();
    shell.commands['plugin:fs|write_text_file'] = () => {
      throw 'forbidden path: config.json.tmp';
    };
    await expect(saveSettings({ fontSize: 99 })).rejects.toBe('forbidden path: config.json.tmp');
    expect(file().fontSize).toBe(20);
    expect((await getSettings()).fontSize).toBe(20);
  });

  it('reports a failed rename and leaves the temporary file', async () => {
    shell.commands['plugin:fs|rename'] = () => {
      throw 'failed to rename: busy';
    };
    await expect(saveSettings({ fontSize: 99 })).rejects.toBe('failed to rename: busy');
    expect(file().fontSize).toBe(20);
    expect(JSON.parse(shell.files['config.json.tmp']).fontSize).toBe(99);
  });

  it('reads text that is not a JSON object as no settings, and a save replaces it', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    for (const text of ['{not json', '[]', 'null']) {
      start(text);
      expect((await getSettings()).fontSize).toBe(15);
    }
    expect(error).toHaveBeenCalledWith('Failed to parse config.json', expect.anything());
    await saveSettings({ fontSize: 17 });
    expect(file()).toEqual({ fontSize: 17 });
    error.mockRestore();
  });

  it('drops its copy on "config-updated-event"', async () => {
    await followConfigUpdates();
    await getSettings();
    shell.files['config.json'] = '{"fontSize":40}';
    shell.deliver('config-updated-event', null);
    expect((await getSettings()).fontSize).toBe(40);
  });

  it('keeps its copy when it may not listen for updates', async () => {
    shell.commands['plugin:event|listen'] = () => {
      throw new Error('Command plugin:event|listen not allowed by ACL');
    };
    const debug = vi.spyOn(console, 'debug').mockImplementation(() => undefined);
    await followConfigUpdates();
    expect(debug).toHaveBeenCalledWith('config update listener unavailable');
    debug.mockRestore();
  });
});
