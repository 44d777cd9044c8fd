// The engines by provider id: `makeEngine` answers a new engine for an id,
// the provider selector lists the ids the desktop offers in their order, and
// `getProviderCredential` names the setting that holds a provider's key.

import type { Settings } from '../settings/settingKeys';
import { ChatGLM } from './chatglm';
import { ChatGPT } from './chatgpt';
import { Claude } from './claude';
import { Cohere } from './cohere';
import type { AbstractEngine } from './engine';
import { Gemini } from './gemini';
import { Kimi } from './kimi';
import { Azure } from './providers/azure';
import {
  Cerebras,
  DeepSeek,
  Groq,
  LiteLLM,
  MiniMax,
  Moonshot,
  Ollama,
  OpenAI,
  OpenRouter,
  TeamoRouter,
} from './providers/openAIProviders';

const engines = {
  OpenAI,
  Azure,
  MiniMax,
  Moonshot,
  Ollama,
  Groq,
  DeepSeek,
  Cerebras,
  TeamoRouter,
  OpenRouter,
  LiteLLM,
  Gemini,
  Claude,
  Cohere,
  Kimi,
  ChatGLM,
  ChatGPT,
} satisfies Record<string, new () => AbstractEngine>;

export type ProviderId = keyof typeof engines;

export const providerIds = Object.keys(engines) as ProviderId[];

export function isProviderId(id: unknown): id is ProviderId {
  return typeof id === 'string' && Object.hasOwn(engines, id);
}

export function makeEngine(id: string): AbstractEngine {
  if (!isProviderId(id)) throw new Error(`Unknown provider: ${id}`);
  return new engines[id]();
}

// The desktop's provider selector; ChatGPT is reached only through settings
// or actions that already name it.
export function providerOptions(t: (key: string) => string): { value: ProviderId; label: string }[] {
  const free = `(${t('Free')})`;
  const labels: [ProviderId, string][] = [
    ['OpenAI', 'OpenAI'],
    ['TeamoRouter', 'TeamoRouter'],
    ['OpenRouter', 'OpenRouter'],
    ['LiteLLM', 'LiteLLM'],
    ['Claude', 'Claude'],
    ['Kimi', `Kimi ${free}`],
    ['ChatGLM', `${t('ChatGLM')} ${free}`],
    ['Cohere', 'Cohere'],
    ['Ollama', `Ollama (${t('Local Model')})`],
    ['Gemini', 'Gemini'],
    ['Azure', 'Azure'],
    ['MiniMax', 'MiniMax'],
    ['Moonshot', 'Moonshot'],
    ['Groq', 'Groq'],
    ['DeepSeek', 'DeepSeek'],
    ['Cerebras', 'Cerebras'],
  ];
  return labels.map(([value, label]) => ({ value, label }));
}

const credentials: Partial<Record<ProviderId, keyof Settings>> = {
  OpenAI: 'apiKeys',
  Azure: 'azureAPIKeys',
  Claude: 'claudeAPIKey',
  Gemini: 'geminiAPIKey',
  Groq: 'groqAPIKey',
  DeepSeek: 'deepSeekAPIKey',
  Cerebras: 'cerebrasAPIKey',
  TeamoRouter: 'teamoRouterAPIKey',
  OpenRouter: 'openRouterAPIKey',
  LiteLLM: 'liteLLMAPIKey',
  Moonshot: 'moonshotAPIKey',
  MiniMax: 'miniMaxAPIKey',
  Cohere: 'cohereAPIKey',
  Kimi: 'kimiAccessToken',
  ChatGLM: 'chatglmAccessToken',
};

// The credential the settings hold for a provider; none for ChatGPT, Ollama and unknown ids.
export function getProviderCredential(id: string, settings: Settings): string | undefined {
  const key = isProviderId(id) ? credentials[id] : undefined;
  const value = key ? settings[key] : undefined;
  return typeof value === 'string' ? value : undefined;
}
