// The Kimi web session: create a chat, refreshing both tokens once when the
// access token has expired, then stream the answer of that chat.

import { desktopFetch } from '../settings/desktopFetch';
import { getSettings } from '../settings/store';
import { Answer } from './answer';
import { AbstractEngine, combinedPrompt, type ModelEntry, type SendMessageRequest } from './engine';
import { asObject, asString, readJsonBody } from './json';
import { streamJsonEvents } from './jsonEvents';

import { webSites } from './serviceSites';
import { joinUrl } from './urls';
import { refusalText, saveTokens, sessionHeaders } from './webSession';

const site = webSites.kimi;
const alphabet = '0123456789abcdefghijklmnopqrstuvwxyz';

function trafficId(): string {
  return Array.from({ length: 20 }, () => alphabet[Math.floor(Math.random() * alphabet.length)]).join('');
}

export class Kimi extends AbstractEngine {
  async getModel(): Promise<string> {
    return '';
  }

  async listModels(): Promise<ModelEntry[]> {
    return [];
  }

  async sendMessage(request: SendMessageRequest): Promise<void> {
    request.onStatusCode?.(200);
    const settings = await getSettings();
    const answer = new Answer(request);
    const headers: Record<string, string> = {
      ...sessionHeaders(site, settings.kimiAccessToken, `${site}/`),
      'X-Traffic-Id': trafficId(),
    };
    const createChat = () =>
      desktopFetch(joinUrl(site, '/api/chat'), {
        method: 'POST',
        headers,
        body: JSON.stringify({ name: 'Kimi', is_example: false }),
      });

    let created = await createChat();
    if (created.status === 401) {
      const refused = `Kimi: ${await refusalText(created)}`;
      if (!settings.kimiRefreshToken) {
        request.onStatusCode?.(401);
        answer.fail(refused);
        return;
      }
      headers.Authorization = `Bearer ${settings.kimiRefreshToken}`;
      const refreshed = await desktopFetch(joinUrl(site, '/api/auth/token/refresh'), { method: 'GET', headers });
      request.onStatusCode?.(refreshed.status);
      const tokens = refreshed.status === 200 ? asObject(await readJsonBody(refreshed)) : {};
      if (typeof tokens.access_token !== 'string' || typeof tokens.refresh_token !== 'string') {
        answer.fail(refused);
        return;
      }
      headers.Authorization = `Bearer ${tokens.access_token}`;
      await saveTokens({ kimiAccessToken: tokens.access_token, kimiRefreshToken: tokens.refresh_token });
      created = await createChat();
      request.onStatusCode?.(created.status);
    }

    const chatId = asString(asObject(await readJsonBody(created)).id);
    if (!chatId) {
      answer.fail(`Kimi: ${created.statusText}`);
      return;
    }
    const options = {
      method: 'POST',
      headers,
      body: JSON.stringify({ messages: [{ role: 'user', content: combinedPrompt(request) }], refs: [], user_search: true }),
      signal: request.signal,
      onStatusCode: request.onStatusCode,
    };
    // The id names a path on the service; encoded, it cannot lead elsewhere.
    const streamUrl = joinUrl(site, '/api/chat', encodeURIComponent(chatId), '/completion/stream');
    await streamJsonEvents(streamUrl, options, answer, (event) => {
      if (event.event === 'cmpl') answer.deliver(asString(event.text));
      else if (event.event === 'all_done') answer.finish('stop');
    });
  }
}
