import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell } from '../../tests/support/fakeShell';
import type { SendMessageRequest } from '../engines/engine';
import { finishTrace, startTrace, translatePerf } from '../perf/perfTrace';
import { invalidateDesktopSettingsCache } from '../settings/store';
import { builtinActions } from './builtinActions';
import { translate } from './translate';
import type { TranslatedMessage } from './translationRequest';

// The engine registry, faked: each made engine records its provider and the
// request, then plays the script the test gave it.
type Script = (request: SendMessageRequest) => Promise<void>;
const made: { provider: string; request: SendMessageRequest }[] = [];
let script: Script = async () => undefined;
vi.mock('../engines/registry', () => ({
  makeEngine: (provider: string) => ({
    sendMessage: (request: SendMessageRequest) => {
      made.push({ provider, request });
      return script(request);
    },
  }),
}));

const [translateAction] = builtinActions;

function useSettings(settings: Record<string, unknown>) {
  (globalThis as Record<string, unknown>).window = globalThis;
  installFakeShell(globalThis as Record<string, unknown>, { label: 'translator', config: JSON.stringify(settings) });
  invalidateDesktopSettingsCache();
}

beforeEach(() => {
  made.length = 0;
  script = async () => undefined;
  finishTrace('test', { silent: true });
  translatePerf.clear();
  useSettings({ provider: 'Groq' });
});

describe('translate', () => {
  it('hands the built prompts, the signal and the choice of service to a new engine', async () => {
    const controller = new AbortController();
    useSettings({ provider: 'Claude', claudeThinking: true, claudeThinkingLevel: 'low' });
    await translate({
      text: 'hi there',
      action: { ...translateAction, apiModel: 'claude-x' },
      detectFrom: 'en',
      detectTo: 'ja',
      signal: controller.signal,
    });
    expect(made).toHaveLength(1);
    const { provider, request } = made[0];
    expect(provider).toBe('Claude');
    expect(request).toMatchObject({
      signal: controller.signal,
      rolePrompt: 'You are a professional translator.',
      commandPrompt: 'Only reply the result and nothing else. Please translate to 日本語:\n\nhi there',
      modelOverride: 'claude-x',
      thinkingBudget: 5_000,
    });
  });

  it('passes every message on with the word-mode flag, and the finish, errors and statuses', async () => {
    script = async (r) => {
      r.onStatusCode?.(200);
      r.onMessage({ content: '苹果', role: 'assistant' });
      r.onError('partial trouble');
      r.onMessage({ content: ' apple', role: '' });
      r.onFinished('stop');
    };
    const seen: unknown[] = [];
    await translate({
      text: 'apple',
      action: translateAction,
      detectFrom: 'en',
      detectTo: 'zh-Hans',
      onMessage: (m: TranslatedMessage) => seen.push(['message', m]),
      onError: (e) => seen.push(['error', e]),
      onFinish: (reason) => seen.push(['finish', reason]),
      onStatusCode: (s) => seen.push(['status', s]),
    });
    expect(seen).toEqual([
      ['status', 200],
      ['message', { content: '苹果', role: 'assistant', isWordMode: true }],
      ['error', 'partial trouble'],
      ['message', { content: ' apple', role: '', isWordMode: true }],
      ['finish', 'stop'],
    ]);
  });

  it('gives a request without a signal one of its own and marks plain text as no word mode', async () => {
    script = async (r) => r.onMessage({ content: 'x', role: 'assistant' });
    const seen: TranslatedMessage[] = [];
    await translate({ text: 'two words', action: translateAction, detectFrom: 'en', detectTo: 'fr', onMessage: (m) => seen.push(m) });
    expect(made[0].request.signal).toBeInstanceOf(AbortSignal);
    expect(made[0].request.signal.aborted).toBe(false);
    expect(seen).toEqual([{ content: 'x', role: 'assistant', isWordMode: false }]);
  });

  it('throws what the engine throws, such as a cancellation', async () => {
    script = async () => {
      throw new DOMException('The request was cancelled.', 'AbortError');
    };
    await expect(translate({ text: 'x', action: translateAction, detectFrom: 'en', detectTo: 'fr' })).rejects.toMatchObject({
      name: 'AbortError',
    });
  });

  it('traces the request with its marks and meta when no trace is running', async () => {
    await translate({ text: 'hello', action: translateAction, detectFrom: 'en', detectTo: 'de' });
    const trace = translatePerf.active()!;
    expect(trace.name).toBe('translate');
    expect(trace.marks.map((m) => m.label)).toEqual(['start', 'prompt', 'settings', 'engine']);
    expect(Object.fromEntries(trace.meta)).toEqual({ mode: 'translate', from: 'en', to: 'de', chars: 5, provider: 'Groq' });
  });

  it('leaves the codes out of the big-bang trace and uses the setting provider', async () => {
    await translate({ text: 'a, b', mode: 'big-bang', articlePrompt: 'a poem', action: { name: 'x', provider: 'Claude' } });
    expect(made[0].provider).toBe('Groq');
    expect(Object.fromEntries(translatePerf.active()!.meta)).toEqual({ mode: 'big-bang', chars: 4, provider: 'Groq' });
  });

  it('joins a trace that is already running', async () => {
    const running = startTrace('translate', { mode: 'translate', provider: 'Groq', target: 'de', chars: 5 });
    await translate({ text: 'hello', action: translateAction, detectFrom: 'en', detectTo: 'de' });
    expect(translatePerf.active()).toBe(running);
    expect(Object.fromEntries(running.meta)).toEqual({ mode: 'translate', provider: 'Groq', target: 'de', chars: 5 });
  });
});
