// What the translator's tests share: the fake shell with the settings they
// give, an empty browser database in fake-indexeddb, and the language-model
// service played by the test: every request is recorded, and the reply
// function the test sets answers it (by default "Bonjour" and a normal end).
// Tests that import this file mock the engine registry with `engineMock` and
// the toasts with `toastMock`.

import 'fake-indexeddb/auto';
import { vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../../tests/support/fakeShell';
import type { SendMessageRequest } from '../../engines/engine';
import { finishTrace, translatePerf } from '../../perf/perfTrace';
import { invalidateDesktopSettingsCache } from '../../settings/store';
import { loadDatabase } from '../browserDatabase';

export type Reply = (request: SendMessageRequest) => Promise<void> | void;

export const service: { requests: SendMessageRequest[]; reply: Reply } = {
  requests: [],
  reply: () => undefined,
};

// Null: the request ends without a finish reason.
export const answers =
  (text: string, reason: string | null = 'stop'): Reply =>
  (r) => {
    r.onMessage({ content: text, role: 'assistant' });
    if (reason !== null) r.onFinished(reason);
  };

// A request that runs until it is cancelled, as a service that is slow to answer.
export const hangs: Reply = (r) =>
  new Promise((_, reject) => {
    const cancel = () => reject(new DOMException('The request was cancelled.', 'AbortError'));
    if (r.signal.aborted) cancel();
    else r.signal.addEventListener('abort', cancel);
  });

// The registry's engines, faked: each request goes to the test's reply, and
// the model of a provider is named after it.
export const engineMock = async (original: () => Promise<Record<string, unknown>>) => ({
  ...(await original()),
  makeEngine: (provider: string) => ({
    sendMessage: (request: SendMessageRequest) => {
      service.requests.push(request);
      return service.reply(request);
    },
    getModel: async () => `${provider}-model`,
  }),
});

export const toastMock = () => ({ toast: vi.fn() });

export const baseSettings = {
  provider: 'OpenAI',
  apiKeys: 'sk-test',
  languageDetectionEngine: 'local',
  defaultTargetLanguage: 'fr',
  writingTargetLanguage: 'en',
};

export async function resetWorld(settings: Record<string, unknown> = {}): Promise<FakeShell> {
  const g = globalThis as Record<string, unknown>;
  g.window ??= globalThis;
  const shell = installFakeShell(g.window as Record<string, unknown>, { label: 'translator', config: JSON.stringify({ ...baseSettings, ...settings }) });
  shell.commands.get_update_result = () => [false, null];
  invalidateDesktopSettingsCache();
  service.requests = [];
  service.reply = answers('Bonjour');
  finishTrace('test', { silent: true });
  translatePerf.disable();
  translatePerf.clear();
  const { database } = await loadDatabase();
  await Promise.all([database().action.clear(), database().history.clear()]);
  return shell;
}

export async function historyRecords() {
  return (await loadDatabase()).historyService.list();
}
