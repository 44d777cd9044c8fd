// The OpenAI-compatible engine: the base of the eleven providers that speak
// the OpenAI request format. It chooses between the chat completions, the
// completions and the responses API, shapes the body for it, streams the
// answer and lists the models. A provider says where its settings are and,
// for a few, how its headers or body differ.

import { markTrace, setTraceMeta } from '../perf/perfTrace';
import { serviceAddresses } from '../serviceAddresses';
import { desktopFetch } from '../settings/desktopFetch';
import { getSettings } from '../settings/store';
import { streamRequest } from '../stream/streamRequest';
import { Answer } from './answer';
import { firstKey } from './apiKeys';
import { AbstractEngine, chosenModel, type ModelEntry, type SendMessageRequest } from './engine';
import { errorBodyText } from './errorBodies';
import { openAIModels } from './fixedModelLists';
import { readJsonBody } from './json';
import { asEntries, listAt, missingListError, withIds } from './modelListing';
import { shapeBody, type OpenAIApi } from './openaiBody';
import { openAIEventHandler } from './openaiEvents';
import { familyBody, isResponsesFamily, takesNoneEffort, type RequestBody } from './openaiFamilies';
import { desktopBrowserAgent } from './serviceSites';
import { joinUrl } from './urls';

export const chatPath = '/v1/chat/completions';
export const responsesPath = '/v1/responses';
export const modelsPath = '/v1/models';
export const defaultOpenAIBase = serviceAddresses.openaiApi;

// Model ids that no chat or completions model has.
const notChatModels = ['text-', 'dall-', 'tts-', 'whisper-', 'davinci', 'babbage'];

export abstract class AbstractOpenAI extends AbstractEngine {
  abstract getAPIKey(): Promise<string>;
  abstract getAPIURL(): Promise<string>;
  abstract getAPIURLPath(): Promise<string>;
  abstract getAPIModel(): Promise<string>;

  async getHeaders(): Promise<Record<string, string>> {
    return {
      'User-Agent': desktopBrowserAgent,
      'Content-Type': 'application/json',
      Authorization: `Bearer ${await this.getAPIKey()}`,
    };
  }

  async isChatAPI(): Promise<boolean> {
    return true;
  }

  async getBaseRequestBody(model?: string): Promise<RequestBody> {
    return familyBody(model ?? (await this.getAPIModel()));
  }

  supportsReasoningEffortNone(model: string): boolean {
    return takesNoneEffort(model);
  }

  isResponsesAPIPath(path: string): boolean {
    return /\/responses\b/.test(path);
  }

  // Only the OpenAI service itself, asked on its usual path, moves the model
  // families that need it to the responses API on its own.
  shouldUseResponsesAPI(base: string, path: string, model: string): boolean {
    if (this.isResponsesAPIPath(path)) return true;
    if (base.replace(/\/+$/, '') !== defaultOpenAIBase || path !== chatPath) return false;
    return isResponsesFamily(model);
  }

  getModel(): Promise<string> {
    return this.getAPIModel();
  }

  async listModels(apiKeys: string): Promise<ModelEntry[]> {
    const apiKey = firstKey(apiKeys);
    if (!apiKey) return [];
    if ((await getSettings()).noModelsAPISupport) return openAIModels;
    const base = await this.getAPIURL();
    const response = await desktopFetch(joinUrl(base, modelsPath), {
      method: 'GET',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${apiKey}` },
    });
    const body = await readJsonBody(response);
    const data = listAt(body, 'data');
    if (!data) throw missingListError(response, body);
    const keep =
      base === defaultOpenAIBase
        ? (id: string) => id.includes('gpt')
        : (id: string) => !notChatModels.some((prefix) => id.startsWith(prefix));
    return asEntries(withIds(data).filter((m) => keep(m.id)));
  }

  async sendMessage(request: SendMessageRequest): Promise<void> {
    const base = await this.getAPIURL();
    const path = await this.getAPIURLPath();
    const model = chosenModel(request, await this.getAPIModel());
    const responses = this.shouldUseResponsesAPI(base, path, model);
    const url = joinUrl(base, responses ? responsesPath : path);
    const headers = await this.getHeaders();
    const api: OpenAIApi = responses ? 'responses' : (await this.isChatAPI()) ? 'chat' : 'completions';
    const body = await this.getBaseRequestBody(model);
    if (!(await getSettings()).thinkingEnabled && this.supportsReasoningEffortNone(model)) body.reasoning_effort = 'none';
    markTrace('request');
    setTraceMeta('model', model);
    const answer = new Answer(request, true);
    await streamRequest(url, {
      method: 'POST',
      headers,
      body: JSON.stringify(shapeBody(api, body, request)),
      signal: request.signal,
      onMessage: openAIEventHandler(api, answer),
      onError: (error) => answer.fail(errorBodyText(error, { detail: true })),
      onStatusCode: request.onStatusCode,
    });
  }
}
