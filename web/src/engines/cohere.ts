// The Cohere chat API (version 1), whose answer streams as whole JSON texts
// rather than server-sent events.

import { desktopFetch } from '../settings/desktopFetch';
import { getSettings } from '../settings/store';
import { discardBody } from '../shell';
import { Answer } from './answer';
import { AbstractEngine, chosenModel, combinedPrompt, type ModelEntry, type SendMessageRequest } from './engine';
import { asObject, asString, readJsonBody } from './json';
import { streamJsonEvents } from './jsonEvents';
import { listAt } from './modelListing';
import { fixedBases } from './serviceSites';
import { joinUrl } from './urls';

export class Cohere extends AbstractEngine {
  async getModel(): Promise<string> {
    return (await getSettings()).cohereAPIModel ?? '';
  }

  async listModels(apiKey: string): Promise<ModelEntry[]> {
    if (!apiKey) return [];
    const response = await desktopFetch(joinUrl(fixedBases.cohere, '/v1/models'), {
      method: 'GET',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${apiKey}` },
    });
    if (!response.ok) {
      await discardBody(response);
      throw new Error(`Failed to fetch models: ${response.statusText}`);
    }
    return (listAt(await readJsonBody(response), 'models') ?? [])
      .map(asObject)
      .filter((m) => Array.isArray(m.endpoints) && m.endpoints.includes('chat'))
      .map((m) => ({ id: asString(m.name), name: asString(m.name) }));
  }

  async sendMessage(request: SendMessageRequest): Promise<void> {
    const settings = await getSettings();
    const body = {
      stream: true,
      model: chosenModel(request, await this.getModel()),
      chat_history: [],
      message: combinedPrompt(request),
    };
    const answer = new Answer(request);
    const options = {
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        Accept: 'application/json',
        Authorization: `Bearer ${settings.cohereAPIKey ?? ''}`,
      },
      body: JSON.stringify(body),
      signal: request.signal,
      onStatusCode: request.onStatusCode,
      isJSONStream: true,
    };
    await streamJsonEvents(joinUrl(fixedBases.cohere, '/v1/chat'), options, answer, (event) => {
      if (event.is_finished === true) answer.finish('stop');
      else if (event.event_type === 'text-generation') answer.deliver(asString(event.text));
    });
  }
}
