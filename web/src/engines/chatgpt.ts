// The ChatGPT web session. Its conversation request needs the parameters of
// an anti-automation check that only the browser extension's storage holds,
// so on the desktop a request ends after the session check; the model list
// works with a signed-in session.

import { desktopFetch } from '../settings/desktopFetch';
import { getSettings } from '../settings/store';
import { discardBody } from '../shell';
import { Answer } from './answer';
import { AbstractEngine, type ModelEntry, type SendMessageRequest } from './engine';
import { asObject, asString, asText, readJsonBody } from './json';
import { listAt } from './modelListing';
import { desktopBrowserAgent, webSites } from './serviceSites';
import { joinUrl } from './urls';

const sessionUrl = joinUrl(webSites.chatgpt, '/api/auth/session');
const modelsUrl = joinUrl(webSites.chatgpt, '/backend-api', '/models');
const noSession = 'Failed to fetch ChatGPT Web accessToken';
const extensionOnly = 'This script should only be loaded in a browser extension.';

export class ChatGPT extends AbstractEngine {
  async getModel(): Promise<string> {
    return (await getSettings()).chatgptModel ?? '';
  }

  async listModels(): Promise<ModelEntry[]> {
    const session = await desktopFetch(sessionUrl, {
      method: 'GET',
      cache: 'no-store',
      headers: { 'User-Agent': desktopBrowserAgent },
    });
    if (session.status !== 200) {
      await discardBody(session);
      throw new Error(`${noSession}: ${session.statusText}`);
    }
    const token = asString(asObject(await readJsonBody(session)).accessToken);
    const response = await desktopFetch(modelsUrl, {
      method: 'GET',
      cache: 'no-store',
      headers: { Authorization: `Bearer ${token}` },
    });
    const body = await readJsonBody(response);
    if (body === null) return [];
    if (response.status === 401) throw new Error('ChatGPT is not login');
    if (response.status !== 200) return [];
    return (listAt(body, 'models') ?? []).map(asObject).map((m) => ({
      id: asString(m.slug),
      name: `${asString(m.title)} (${(Array.isArray(m.tags) ? m.tags : []).join(', ')})`,
      ...(typeof m.description === 'string' ? { description: m.description } : {}),
    }));
  }

  async sendMessage(request: SendMessageRequest): Promise<void> {
    request.onStatusCode?.(200);
    const session = await desktopFetch(sessionUrl, {
      method: 'GET',
      signal: request.signal,
      headers: { 'User-Agent': desktopBrowserAgent },
    });
    request.onStatusCode?.(session.status);
    if (session.status !== 200) {
      const body = await readJsonBody(session);
      const detail = asObject(body).detail;
      const why = detail !== undefined && detail !== null ? asText(detail) : session.statusText;
      new Answer(request).fail(body === undefined ? `${noSession}.` : `${noSession}: ${why}`);
      return;
    }
    await discardBody(session);
    throw new Error(extensionOnly);
  }
}
