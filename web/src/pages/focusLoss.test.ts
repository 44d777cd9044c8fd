import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import { autoHideDelayMs, followFocus } from './focusLoss';

let shell: FakeShell;
let hides: boolean;

const commandsSent = () =>
  shell.calls.map((c) => c.cmd).filter((cmd) => cmd === 'remember_active_window_command' || cmd === 'hide_translator_window');

beforeEach(async () => {
  vi.useFakeTimers();
  (globalThis as Record<string, unknown>).window = globalThis;
  shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'translator' });
  shell.commands.remember_active_window_command = () => true;
  shell.commands.hide_translator_window = () => null;
  hides = true;
  await followFocus(() => hides);
});

afterEach(() => vi.useRealTimers());

describe('losing the focus', () => {
  it('remembers the active window and hides the window 50 ms later', async () => {
    shell.emitWindowEvent('window:focus', false);
    await vi.advanceTimersByTimeAsync(autoHideDelayMs - 5);
    expect(commandsSent()).toEqual(['remember_active_window_command']);
    await vi.advanceTimersByTimeAsync(10);
    expect(commandsSent()).toEqual(['remember_active_window_command', 'hide_translator_window']);
  });

  it('does not hide when the focus comes back within 50 ms', async () => {
    shell.emitWindowEvent('window:focus', false);
    await vi.advanceTimersByTimeAsync(autoHideDelayMs - 10);
    shell.emitWindowEvent('window:focus', true);
    await vi.advanceTimersByTimeAsync(500);
    expect(commandsSent()).toEqual(['remember_active_window_command']);
  });

  it('when the window does not hide itself, only remembers the active window', async () => {
    hides = false;
    shell.emitWindowEvent('window:focus', false);
    await vi.advanceTimersByTimeAsync(500);
    expect(commandsSent()).toEqual(['remember_active_window_command']);
  });

  it('goes on when remembering the active window fails', async () => {
    shell.commands.remember_active_window_command = () => Promise.reject('no active window');
    const printed = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    shell.emitWindowEvent('window:focus', false);
    await vi.advanceTimersByTimeAsync(100);
    expect(commandsSent()).toEqual(['remember_active_window_command', 'hide_translator_window']);
    expect(printed).toHaveBeenCalledWith('remember_active_window_command failed', 'no active window');
  });
});
