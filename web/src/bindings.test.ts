import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeShell, type FakeShell } from '../tests/support/fakeShell';
import { commands, events } from './bindings';
import { windowHandle } from './shell';

let shell: FakeShell;

beforeEach(() => {
  (globalThis as Record<string, unknown>).window = globalThis;
  shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'translator' });
});

describe('generated bindings', () => {
  it.each([
    ['fetchStream', 'fetch_stream', () => commands.fetchStream('id-1', 'http://x/', '{}'), { id: 'id-1', url: 'http://x/', optionsStr: '{}' }],
    ['insertTranslationIntoPreviousInput', 'insert_translation_into_previous_input', () => commands.insertTranslationIntoPreviousInput('hi'), { text: 'hi' }],
    ['synthesizeLocalTts', 'synthesize_local_tts', () => commands.synthesizeLocalTts('hi', 'en', 1.2), { text: 'hi', lang: 'en', rate: 1.2 }],
  ] as const)('%s wraps its value and its own error text in a result record', async (_name, command, call, args) => {
    shell.commands[command] = () => 'value';
    expect(await call()).toEqual({ status: 'ok', data: 'value' });
    expect(shell.calls.at(-1)).toEqual({ cmd: command, args });
    shell.commands[command] = () => {
      throw 'the command failed';
    };
    expect(await call()).toEqual({ status: 'error', error: 'the command failed' });
    shell.commands[command] = () => {
      throw new Error('Command refused');
    };
    await expect(call()).rejects.toThrow('Command refused');
  });

  it('drops the answer of an action command and lets a failed call reject', async () => {
    shell.commands.show_history_window = () => 'ignored';
    expect(await commands.showHistoryWindow()).toBeUndefined();
    expect(shell.calls.at(-1)).toEqual({ cmd: 'show_history_window', args: {} });
    await expect(commands.readAxContextWide()).rejects.toThrow('Command read_ax_context_wide not found');
  });

  it('offers listen, once and emit for a typed event, also bound to a window', async () => {
    const seen: unknown[] = [];
    const stop = await events.pinnedFromTrayEvent.listen((e) => seen.push(e.payload));
    await events.pinnedFromTrayEvent.once((e) => seen.push(['once', e.payload]));
    await events.pinnedFromTrayEvent.emit({ pinned: true });
    await events.pinnedFromTrayEvent.emit({ pinned: false });
    await stop();
    await events.pinnedFromTrayEvent.emit({ pinned: true });
    expect(seen).toEqual([{ pinned: true }, ['once', { pinned: true }], { pinned: false }]);

    const bound: unknown[] = [];
    await events.configUpdatedEvent(windowHandle('settings')).listen((e) => bound.push(e.payload));
    await events.configUpdatedEvent(windowHandle('history')).emit(null);
    await events.configUpdatedEvent(windowHandle('settings')).emit(null);
    expect(bound).toEqual([null]);
  });
});
