// The registry, the selector, the credential table, the models the settings
// choose, URL joining and the request-trace marks of the engines.

import { describe, expect, it } from 'vitest';
import { finishTrace, startTrace } from '../perf/perfTrace';
import type { Settings } from '../settings/settingKeys';
import { AbstractOpenAI } from './abstractOpenAI';
import { AbstractEngine } from './engine';
import { getProviderCredential, makeEngine, providerIds, providerOptions } from './registry';
import { installFakeServices, record, sseChunks } from './testing/fakeServices';
import { joinUrl, withQuery } from './urls';

describe('makeEngine', () => {
  it('makes a new engine of its own class for each of the 17 ids', () => {
    expect(providerIds).toEqual([
      'OpenAI', 'Azure', 'MiniMax', 'Moonshot', 'Ollama', 'Groq', 'DeepSeek', 'Cerebras', 'TeamoRouter', 'OpenRouter',
      'LiteLLM', 'Gemini', 'Claude', 'Cohere', 'Kimi', 'ChatGLM', 'ChatGPT',
    ]);
    for (const id of providerIds) {
      const engine = makeEngine(id);
      expect(engine).toBeInstanceOf(AbstractEngine);
      expect(engine.constructor.name).toBe(id);
      expect(engine).not.toBe(makeEngine(id));
      expect(engine instanceof AbstractOpenAI).toBe(providerIds.indexOf(id) < 11);
    }
  });

  it.each(['', 'openai', 'Bing', 'toString', '__proto__'])('fails for %j', (id) => {
    expect(() => makeEngine(id)).toThrow(`Unknown provider: ${id}`);
  });
});

describe('the provider selector', () => {
  it('offers 16 providers in order, with translated words, and not ChatGPT', () => {
    const t = (key: string) => `«${key}»`;
    expect(providerOptions(t).map((o) => [o.value, o.label])).toEqual([
      ['OpenAI', 'OpenAI'],
      ['TeamoRouter', 'TeamoRouter'],
      ['OpenRouter', 'OpenRouter'],
      ['LiteLLM', 'LiteLLM'],
      ['Claude', 'Claude'],
      ['Kimi', 'Kimi («Free»)'],
      ['ChatGLM', '«ChatGLM» («Free»)'],
      ['Cohere', 'Cohere'],
      ['Ollama', 'Ollama («Local Model»)'],
      ['Gemini', 'Gemini'],
      ['Azure', 'Azure'],
      ['MiniMax', 'MiniMax'],
      ['Moonshot', 'Moonshot'],
      ['Groq', 'Groq'],
      ['DeepSeek', 'DeepSeek'],
      ['Cerebras', 'Cerebras'],
    ]);
  });
});

describe('getProviderCredential', () => {
  const settings = Object.fromEntries(
    [
      'apiKeys', 'azureAPIKeys', 'claudeAPIKey', 'geminiAPIKey', 'groqAPIKey', 'deepSeekAPIKey', 'cerebrasAPIKey',
      'teamoRouterAPIKey', 'openRouterAPIKey', 'liteLLMAPIKey', 'moonshotAPIKey', 'miniMaxAPIKey', 'cohereAPIKey',
      'kimiAccessToken', 'chatglmAccessToken', 'chatgptModel', 'ollamaAPIURL',
    ].map((k) => [k, `<${k}>`]),
  ) as unknown as Settings;

  it.each([
    ['OpenAI', '<apiKeys>'],
    ['Azure', '<azureAPIKeys>'],
    ['Claude', '<claudeAPIKey>'],
    ['Gemini', '<geminiAPIKey>'],
    ['Groq', '<groqAPIKey>'],
    ['DeepSeek', '<deepSeekAPIKey>'],
    ['Cerebras', '<cerebrasAPIKey>'],
    ['TeamoRouter', '<teamoRouterAPIKey>'],
    ['OpenRouter', '<openRouterAPIKey>'],
    ['LiteLLM', '<liteLLMAPIKey>'],
    ['Moonshot', '<moonshotAPIKey>'],
    ['MiniMax', '<miniMaxAPIKey>'],
    ['Cohere', '<cohereAPIKey>'],
    ['Kimi', '<kimiAccessToken>'],
    ['ChatGLM', '<chatglmAccessToken>'],
    ['ChatGPT', undefined],
    ['Ollama', undefined],
    ['Other', undefined],
  ])('%s', (id, credential) => {
    expect(getProviderCredential(id, settings)).toBe(credential);
  });
});

describe('getModel', () => {
  it.each([
    ['OpenAI', {}, 'gpt-5-nano'],
    ['OpenAI', { apiModel: '__custom__', customModelName: 'mine' }, 'mine'],
    ['OpenAI', { apiModel: '__custom__' }, ''],
    ['Azure', { provider: 'Azure', apiModel: 'gpt-4o' }, 'gpt-4o'],
    ['MiniMax', {}, 'MiniMax-M3'],
    ['Ollama', { ollamaAPIModel: '__custom__', ollamaCustomModelName: 'qwen3:8b' }, 'qwen3:8b'],
    ['Groq', { groqAPIModel: '__custom__', groqCustomModelName: 'g' }, 'g'],
    ['Claude', { claudeAPIModel: '__custom__', claudeCustomModelName: 'c' }, 'c'],
    ['Gemini', { geminiAPIModel: 'gemini-2.5-pro' }, 'gemini-2.5-pro'],
    ['Cohere', {}, ''],
    ['Kimi', { apiModel: 'x' }, ''],
    ['ChatGLM', {}, ''],
  ])('%s with %j', async (id, settings, model) => {
    installFakeServices(settings);
    expect(await makeEngine(id).getModel()).toBe(model);
  });
});

describe('joinUrl', () => {
  it.each([
    [['https://a.test', '/v1/chat'], 'https://a.test/v1/chat'],
    [['https://a.test/', 'v1/chat/'], 'https://a.test/v1/chat'],
    [['https://a.test/api', '', '/v1/', 'models'], 'https://a.test/api/v1/models'],
    [['https://a.test//', '//v1'], 'https://a.test///v1'],
    [['', '/v1beta/models/', 'g:stream'], 'v1beta/models/g:stream'],
  ])('%j', (parts, url) => {
    expect(joinUrl(...parts)).toBe(url);
  });

  it('appends each key and value percent-encoded', () => {
    expect(withQuery('https://a.test/m', [['key', 'a b&c=/'], ['alt', 'sse']])).toBe('https://a.test/m?key=a%20b%26c%3D%2F&alt=sse');
  });
});

describe('request trace', () => {
  it.each([
    [
      'OpenAI',
      { apiURL: 'http://127.0.0.1:9', apiModel: 'llama3' },
      'llama3',
      ['a', 'b'].map((content) => ({ choices: [{ delta: { content } }] })),
    ],
    [
      'Claude',
      { claudeAPIModel: 'claude-3-5-haiku-20241022' },
      'claude-3-5-haiku-20241022',
      ['a', 'b'].map((text) => ({ type: 'content_block_delta', delta: { text } })),
    ],
  ])('%s marks the request and its first piece of text once', async (provider, settings, model, events) => {
    const services = installFakeServices(settings);
    services.stream = () => ({ chunks: sseChunks(...events) });
    const trace = startTrace('translate');
    await record((r) => makeEngine(provider).sendMessage(r));
    const summary = finishTrace('done', { silent: true, trace })!;
    expect(summary.marks.map((m) => m.label)).toEqual(['start', 'request', 'dispatch', 'headers', 'first-byte', 'first-token']);
    expect(summary.meta.model).toBe(model);
  });
});
