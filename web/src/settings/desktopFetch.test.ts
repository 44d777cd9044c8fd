import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import { desktopFetch } from './desktopFetch';
import { invalidateDesktopSettingsCache } from './store';

let shell: FakeShell;

function start(settings: Record<string, unknown>) {
  (globalThis as Record<string, unknown>).window = globalThis;
  shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'translator', config: JSON.stringify(settings) });
  invalidateDesktopSettingsCache();
}

describe('desktopFetch', () => {
  beforeEach(() => start({}));

  it('sends the request through the HTTP plug-in with the saved proxy', async () => {
    start({ proxy: { enabled: true, protocol: 'HTTP', server: '127.0.0.1', port: '8080', noProxy: 'localhost' } });
    const response = await desktopFetch('https://api.test/v1/models', { method: 'GET', headers: { Authorization: 'Bearer k' } });
    expect(await response.text()).toBe('answered');
    const proxy = { url: 'http://127.0.0.1:8080', noProxy: 'localhost' };
    expect(shell.calls.find((c) => c.cmd === 'plugin:http|fetch')?.args).toEqual({
      url: 'https://api.test/v1/models',
      method: 'GET',
      headers: { Authorization: 'Bearer k' },
      proxy: { all: proxy, http: proxy, https: proxy },
    });
  });

  it('sends no proxy while the saved one is disabled, as by default', async () => {
    await desktopFetch('https://api.test/');
    expect(shell.calls.find((c) => c.cmd === 'plugin:http|fetch')?.args).toEqual({ url: 'https://api.test/', proxy: undefined });
  });
});
