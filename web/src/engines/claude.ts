// The Claude messages API: one user message, thinking shaped by the model
// generation (adaptive effort for the newest, a token budget before them),
// and the text deltas of the stream.

import { markTrace, setTraceMeta } from '../perf/perfTrace';
import { getSettings } from '../settings/store';
import { Answer } from './answer';
import { AbstractEngine, chosenModel, combinedPrompt, customOr, type ModelEntry, type SendMessageRequest } from './engine';
import { claudeModels } from './fixedModelLists';
import { asObject, asString } from './json';
import { streamJsonEvents } from './jsonEvents';
import { edgeBrowserAgent } from './serviceSites';
import { joinUrl } from './urls';

const generation = /claude-(?:opus|sonnet|haiku|fable|mythos)-(\d)(?!\d)(?:[-.](\d)(?!\d))?/i;

// From version 4.7 on, Claude models choose their own thinking depth.
function isAdaptive(model: string): boolean {
  const m = generation.exec(model);
  if (!m) return false;
  const major = Number(m[1]);
  const minor = m[2] === undefined ? 0 : Number(m[2]);
  return major > 4 || (major === 4 && minor >= 7);
}

function thinkingFields(model: string, budget: number | undefined): Record<string, unknown> {
  if (isAdaptive(model)) {
    if (!budget) return { output_config: { effort: 'low' }, max_tokens: 16000 };
    const effort = budget <= 5000 ? 'low' : budget >= 20000 ? 'high' : 'medium';
    return { thinking: { type: 'adaptive' }, output_config: { effort }, max_tokens: 32000 };
  }
  if (!budget) return { temperature: 0, max_tokens: 4096 };
  return { thinking: { type: 'enabled', budget_tokens: budget }, max_tokens: Math.max(16384, budget + 4096) };
}

export class Claude extends AbstractEngine {
  async getModel(): Promise<string> {
    const s = await getSettings();
    return customOr(s.claudeAPIModel, s.claudeCustomModelName);
  }

  async listModels(): Promise<ModelEntry[]> {
    return claudeModels;
  }

  async sendMessage(request: SendMessageRequest): Promise<void> {
    const settings = await getSettings();
    const model = chosenModel(request, await this.getModel());
    const headers = {
      'Content-Type': 'application/json',
      'User-Agent': edgeBrowserAgent,
      'anthropic-version': '2023-06-01',
      'anthropic-dangerous-direct-browser-access': 'true',
      'anthropic-beta': 'messages-2023-12-15',
      'x-api-key': settings.claudeAPIKey ?? '',
    };
    const body = {
      model,
      stream: true,
      messages: [{ role: 'user', content: combinedPrompt(request) }],
      ...thinkingFields(model, request.thinkingBudget),
    };
    markTrace('request');
    setTraceMeta('model', model);
    const answer = new Answer(request, true);
    const url = joinUrl(settings.claudeAPIURL, settings.claudeAPIURLPath);
    const options = {
      method: 'POST',
      headers,
      body: JSON.stringify(body),
      signal: request.signal,
      onStatusCode: request.onStatusCode,
    };
    await streamJsonEvents(url, options, answer, (event) => {
      if (event.type === 'content_block_delta') {
        const delta = asObject(event.delta);
        if (delta.type !== 'thinking_delta') answer.deliver(asString(delta.text));
      } else if (event.type === 'message_stop') {
        answer.finish('stop');
      } else if (event.type === 'error') {
        answer.fail(`Claude API response: ${String(asObject(event.error).message)}`);
      }
    });
  }
}
