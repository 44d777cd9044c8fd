// The OpenAI-compatible providers apart from Azure: where each keeps its
// settings, and how each lists its models. Requests are AbstractOpenAI's;
// only Ollama and Cerebras change the body.

import { desktopFetch } from '../../settings/desktopFetch';
import type { Settings } from '../../settings/settingKeys';
import { getSettings } from '../../settings/store';
import { discardBody } from '../../shell';
import { modelsPath } from '../abstractOpenAI';
import { miniMaxModels, ollamaModels } from '../fixedModelLists';
import { readJsonBody } from '../json';
import { asEntries, listAt, listingStatusError, missingListError, withIds, type Listed } from '../modelListing';
import type { RequestBody } from '../openaiFamilies';
import { fixedBases } from '../serviceSites';
import { joinUrl } from '../urls';
import { customOr, type ModelEntry } from '../engine';
import { ConfiguredOpenAI, pickKey, type SettingsPlace } from './configuredOpenAI';

type Fetcher = (url: string, init: RequestInit) => Promise<Response>;

const jsonHeaders = (key?: string): Record<string, string> =>
  key ? { 'Content-Type': 'application/json', Authorization: `Bearer ${key}` } : { 'Content-Type': 'application/json' };

async function fetchList(
  fetcher: Fetcher,
  url: string,
  key: string | undefined,
  onStatus?: (r: Response) => void,
): Promise<Listed[]> {
  const response = await fetcher(url, { method: 'GET', headers: jsonHeaders(key) });
  try {
    onStatus?.(response);
  } catch (e) {
    await discardBody(response);
    throw e;
  }
  const body = await readJsonBody(response);
  const data = listAt(body, 'data');
  if (!data) throw missingListError(response, body);
  return withIds(data);
}

const requireOk = (forbidden: 'Invalid API Key' | 'Invalid API key') => (r: Response) => {
  if (r.status !== 200) throw listingStatusError(r, forbidden);
};

// The services that answer a listing only with a key; Moonshot and DeepSeek
// are asked by the web view's own fetch, without the proxy.
abstract class KeyedListing extends ConfiguredOpenAI {
  constructor(
    place: SettingsPlace,
    private readonly fetcher: Fetcher,
  ) {
    super(place);
  }

  async listModels(apiKey: string): Promise<ModelEntry[]> {
    const settings = await getSettings();
    const key = apiKey || this.place.key(settings);
    const base = this.place.base(settings);
    if (!key || !base) return [];
    return asEntries(await fetchList(this.fetcher, joinUrl(base, modelsPath), key, requireOk('Invalid API Key')));
  }
}

// The routers answer a listing without a key too.
async function routerList(place: SettingsPlace, apiKey: string): Promise<Listed[]> {
  const settings = await getSettings();
  const base = place.base(settings);
  if (!base) return [];
  const key = apiKey || place.key(settings);
  return fetchList(desktopFetch, joinUrl(base, modelsPath), key, requireOk('Invalid API key'));
}

const fixedPlace = (base: string, key: (s: Settings) => string | undefined, model: (s: Settings) => string | undefined) => ({
  key: (s: Settings) => key(s) ?? '',
  base: () => base,
  model: (s: Settings) => model(s) ?? '',
});

export class OpenAI extends ConfiguredOpenAI {
  constructor() {
    super({
      key: (s) => pickKey(s.apiKeys),
      base: (s) => s.apiURL,
      path: (s) => s.apiURLPath,
      model: (s) => customOr(s.apiModel, s.customModelName),
    });
  }
}

export class MiniMax extends ConfiguredOpenAI {
  constructor() {
    super(fixedPlace(fixedBases.miniMax, (s) => s.miniMaxAPIKey, (s) => s.miniMaxAPIModel));
  }

  async listModels(): Promise<ModelEntry[]> {
    return miniMaxModels;
  }
}

export class Moonshot extends KeyedListing {
  constructor() {
    super(fixedPlace(fixedBases.moonshot, (s) => s.moonshotAPIKey, (s) => s.moonshotAPIModel), (u, i) => fetch(u, i));
  }
}

export class DeepSeek extends KeyedListing {
  constructor() {
    super(fixedPlace(fixedBases.deepSeek, (s) => s.deepSeekAPIKey, (s) => s.deepSeekAPIModel), (u, i) => fetch(u, i));
  }
}

export class TeamoRouter extends KeyedListing {
  constructor() {
    super(fixedPlace(fixedBases.teamoRouter, (s) => s.teamoRouterAPIKey, (s) => s.teamoRouterAPIModel), desktopFetch);
  }
}

// A local server: the key is a placeholder word, and the body says how long
// the server keeps the model loaded.
const ollamaKeyWord = 'ollama';

export class Ollama extends ConfiguredOpenAI {
  constructor() {
    super({
      key: () => ollamaKeyWord,
      base: (s) => s.ollamaAPIURL,
      model: (s) => customOr(s.ollamaAPIModel, s.ollamaCustomModelName),
    });
  }

  supportsReasoningEffortNone(): boolean {
    return true;
  }

  async getBaseRequestBody(model?: string): Promise<RequestBody> {
    const body = await super.getBaseRequestBody(model);
    return { ...body, keep_alive: (await getSettings()).ollamaModelLifetimeInMemory };
  }

  async listModels(): Promise<ModelEntry[]> {
    return ollamaModels;
  }
}

export class Groq extends ConfiguredOpenAI {
  constructor() {
    super({
      key: (s) => s.groqAPIKey ?? '',
      base: (s) => s.groqAPIURL,
      path: (s) => s.groqAPIURLPath,
      model: (s) => customOr(s.groqAPIModel, s.groqCustomModelName),
    });
  }

  // Groq answers its list whatever the status; the list alone counts.
  async listModels(apiKey: string): Promise<ModelEntry[]> {
    if (!apiKey) return [];
    const url = joinUrl((await getSettings()).groqAPIURL, '/openai/v1/models');
    const fresh: Fetcher = (u, i) => desktopFetch(u, { ...i, cache: 'no-store' });
    const models = await fetchList(fresh, url, apiKey);
    return models.map((m) => ({ id: m.id, name: `${m.id} (${String(m.owned_by)})` }));
  }
}

export class Cerebras extends ConfiguredOpenAI {
  constructor() {
    super(fixedPlace(fixedBases.cerebras, (s) => s.cerebrasAPIKey, (s) => s.cerebrasAPIModel));
  }

  async getBaseRequestBody(model?: string): Promise<RequestBody> {
    return { model: model ?? (await this.getAPIModel()), temperature: 0, top_p: 1, stream: true };
  }

  async listModels(apiKey: string): Promise<ModelEntry[]> {
    if (!apiKey) return [];
    const failUnlessOk = (r: Response) => {
      if (!r.ok) throw new Error(`Failed to fetch models: ${r.statusText}`);
    };
    return asEntries(await fetchList(desktopFetch, joinUrl(fixedBases.cerebras, modelsPath), apiKey, failUnlessOk));
  }
}

const firstLine = (text: string) => text.split('\n')[0].slice(0, 120);

export class OpenRouter extends ConfiguredOpenAI {
  constructor() {
    super(fixedPlace(fixedBases.openRouter, (s) => s.openRouterAPIKey, (s) => s.openRouterAPIModel));
  }

  async listModels(apiKey: string): Promise<ModelEntry[]> {
    return (await routerList(this.place, apiKey)).map((m) => ({
      id: m.id,
      name: typeof m.name === 'string' && m.name ? m.name : m.id,
      ...(typeof m.description === 'string' ? { description: firstLine(m.description) } : {}),
    }));
  }
}

export class LiteLLM extends ConfiguredOpenAI {
  constructor() {
    super({ key: (s) => s.liteLLMAPIKey ?? '', base: (s) => s.liteLLMAPIURL, model: (s) => s.liteLLMAPIModel ?? '' });
  }

  async listModels(apiKey: string): Promise<ModelEntry[]> {
    return asEntries(await routerList(this.place, apiKey));
  }
}
