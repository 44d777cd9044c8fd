// Azure's OpenAI service: a key in the "api-key" header, the completions
// body for deployment paths that are not chat paths, and a token limit that
// newer model families and the AI-services hosts count as completion tokens.

import { getSettings } from '../../settings/store';
import type { ModelEntry } from '../engine';
import { azureModels } from '../fixedModelLists';
import { countsCompletionTokens, familyBody, type RequestBody } from '../openaiFamilies';
import { ConfiguredOpenAI, pickKey } from './configuredOpenAI';

const azureServicesDomain = 'services.ai.azure.com';

function onServicesHost(address: string): boolean {
  try {
    const host = new URL(address).hostname;
    return host === azureServicesDomain || host.endsWith(`.${azureServicesDomain}`);
  } catch {
    return false;
  }
}

export class Azure extends ConfiguredOpenAI {
  constructor() {
    super({
      key: (s) => pickKey(s.azureAPIKeys),
      base: (s) => s.azureAPIURL ?? '',
      path: (s) => s.azureAPIURLPath ?? '',
      model: (s) => s.azureAPIModel ?? '',
    });
  }

  async getHeaders(): Promise<Record<string, string>> {
    return { 'Content-Type': 'application/json', 'api-key': await this.getAPIKey() };
  }

  async isChatAPI(): Promise<boolean> {
    const path = await this.getAPIURLPath();
    return path === '' || path.includes('/chat/completions');
  }

  // Whatever the address, only a responses path leads to the responses API.
  shouldUseResponsesAPI(_base: string, path: string): boolean {
    return this.isResponsesAPIPath(path);
  }

  async getBaseRequestBody(model?: string): Promise<RequestBody> {
    const chosen = model ?? (await this.getAPIModel());
    const settings = await getSettings();
    const limit =
      onServicesHost(settings.azureAPIURL ?? '') || countsCompletionTokens(chosen) ? 'max_completion_tokens' : 'max_tokens';
    return { ...familyBody(chosen), [limit]: settings.azMaxWords };
  }

  async listModels(): Promise<ModelEntry[]> {
    return azureModels;
  }
}
