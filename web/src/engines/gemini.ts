// The Gemini generate-content API: the key travels in the address (so every
// text this engine reports or throws is cleaned of it), the four safety
// categories are switched off, and the model listing records which models
// can think, for the life of the page.

import { desktopFetch } from '../settings/desktopFetch';
import { getSettings } from '../settings/store';
import { Answer } from './answer';
import { AbstractEngine, chosenModel, combinedPrompt, type ModelEntry, type SendMessageRequest } from './engine';
import { asObject, asString, readJsonBody, type Json } from './json';
import { streamJsonEvents } from './jsonEvents';
import { listAt } from './modelListing';
import { thinkingConfig } from './geminiThinking';
import { edgeBrowserAgent } from './serviceSites';
import { joinUrl, withQuery } from './urls';

const safetySettings = [
  'HARM_CATEGORY_HARASSMENT',
  'HARM_CATEGORY_HATE_SPEECH',
  'HARM_CATEGORY_SEXUALLY_EXPLICIT',
  'HARM_CATEGORY_DANGEROUS_CONTENT',
].map((category) => ({ category, threshold: 'OFF' }));

let capabilities = new Map<string, { thinking: boolean }>();

// Replaces every form of the key that an address may carry.
function redactor(key: string): (text: string) => string {
  if (!key) return (text) => text;
  const forms = [...new Set([key, encodeURIComponent(key)])];
  return (text) => forms.reduce((t, form) => t.split(form).join('***'), text);
}

async function redacting<T>(redact: (text: string) => string, run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (e) {
    if (!(e instanceof Error) || redact(e.message) === e.message) throw e;
    const clean = new Error(redact(e.message));
    clean.name = e.name;
    throw clean;
  }
}

export class Gemini extends AbstractEngine {
  async getModel(): Promise<string> {
    return (await getSettings()).geminiAPIModel ?? '';
  }

  async listModels(apiKey: string): Promise<ModelEntry[]> {
    if (!apiKey) return [];
    const redact = redactor(apiKey);
    return redacting(redact, async () => {
      const base = (await getSettings()).geminiAPIURL ?? '';
      const url = withQuery(joinUrl(base, '/v1beta/models'), [
        ['key', apiKey],
        ['pageSize', '1000'],
      ]);
      const response = await desktopFetch(url, { method: 'GET', headers: { 'Content-Type': 'application/json' } });
      const body = await readJsonBody(response);
      if (!response.ok) {
        const message = asObject(asObject(body).error).message;
        const status = `${response.status} ${response.statusText}`;
        throw new Error(redact(typeof message === 'string' ? message : `Failed to fetch Gemini models: ${status}`));
      }
      const models = listAt(body, 'models');
      if (!models) return [];
      const listed = models.map(asObject).map((m): Json => ({ ...m, id: asString(m.name).split('/').pop() ?? '' }));
      capabilities = new Map(listed.map((m) => [asString(m.id), { thinking: m.thinking === true }]));
      return listed
        .filter((m) => {
          const methods = m.supportedGenerationMethods;
          return !Array.isArray(methods) || methods.includes('generateContent');
        })
        .map((m) => ({ id: asString(m.id), name: asString(m.id) }));
    });
  }

  async sendMessage(request: SendMessageRequest): Promise<void> {
    const settings = await getSettings();
    const key = settings.geminiAPIKey ?? '';
    const model = chosenModel(request, await this.getModel());
    const url = withQuery(joinUrl(settings.geminiAPIURL ?? '', '/v1beta/models/', `${model}:streamGenerateContent`), [
      ['key', key],
      ['alt', 'sse'],
    ]);
    const thinking = thinkingConfig(model, !!settings.thinkingEnabled, capabilities.get(model)?.thinking);
    const body = {
      contents: [{ role: 'user', parts: [{ text: combinedPrompt(request) }] }],
      safetySettings,
      generationConfig: thinking ? { thinkingConfig: thinking } : {},
    };
    const redact = redactor(key);
    const answer = new Answer({ ...request, onError: (text) => request.onError(redact(text)) });
    const options = {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'User-Agent': edgeBrowserAgent },
      body: JSON.stringify(body),
      signal: request.signal,
      onStatusCode: request.onStatusCode,
    };
    await redacting(redact, () => streamJsonEvents(url, options, answer, (event) => onEvent(event, answer)));
  }
}

function onEvent(event: Json, answer: Answer) {
  if (!Array.isArray(event.candidates) || event.candidates.length === 0) {
    answer.fail('no candidates');
    return;
  }
  const candidate = asObject(event.candidates[0]);
  const parts = asObject(candidate.content).parts;
  // The text that comes with a finish reason is the answer's last piece.
  answer.deliver(asString(Array.isArray(parts) ? asObject(parts[0]).text : undefined));
  const reason = candidate.finishReason;
  if (typeof reason === 'string' && reason && reason !== 'STOP') answer.finish(reason);
}
