// An OpenAI-compatible engine that reads its key, address, path and model
// from a provider's own settings keys.

import type { Settings } from '../../settings/settingKeys';
import { getSettings } from '../../settings/store';
import { AbstractOpenAI, chatPath } from '../abstractOpenAI';
import { apiKeyList } from '../apiKeys';

export interface SettingsPlace {
  key(s: Settings): string;
  base(s: Settings): string;
  // The fixed chat path when absent.
  path?(s: Settings): string;
  model(s: Settings): string;
}

// One key, chosen afresh for every request, from a comma-separated list.
export function pickKey(list: string | undefined): string {
  const keys = apiKeyList(list);
  return keys.length === 0 ? '' : keys[Math.floor(Math.random() * keys.length)];
}

export abstract class ConfiguredOpenAI extends AbstractOpenAI {
  constructor(protected readonly place: SettingsPlace) {
    super();
  }

  async getAPIKey(): Promise<string> {
    return this.place.key(await getSettings());
  }

  async getAPIURL(): Promise<string> {
    return this.place.base(await getSettings());
  }

  async getAPIURLPath(): Promise<string> {
    return this.place.path ? this.place.path(await getSettings()) : chatPath;
  }

  async getAPIModel(): Promise<string> {
    return this.place.model(await getSettings());
  }
}
