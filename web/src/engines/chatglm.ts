// The ChatGLM web session: every request of this program goes to one
// conversation of a fixed assistant, found by its title in the list (or
// created once); the access token is refreshed when the list is refused,
// and the answer arrives as the whole text so far, turned into increments.

import { desktopFetch } from '../settings/desktopFetch';
import { getSettings } from '../settings/store';
import { streamRequest } from '../stream/streamRequest';
import { Answer } from './answer';
import { AbstractEngine, combinedPrompt, type ModelEntry, type SendMessageRequest } from './engine';
import { asObject, asString, asText, readJsonBody, type Json } from './json';
import { streamJsonEvents } from './jsonEvents';

import { webSites } from './serviceSites';
import { joinUrl, withQuery } from './urls';
import { isAbortError, saveTokens, sessionHeaders } from './webSession';

const site = webSites.chatglm;
const streamPath = '/chatglm/backend-api/assistant/stream';
export const assistantId = '65940acff94777010aa6b796';
export const conversationTitle = 'Quolva Translator';
const metaData = { mention_conversation_id: '', is_test: false, input_question_type: 'xxxx', channel: '', draft_id: '' };
// A new conversation takes a moment on the service before it takes messages.
export const conversationSettleMs = 2000;
// A refreshed token that is refused again will not be refreshed a second time.
const maxRestarts = 1;

const headersFor = (token: string | undefined) => sessionHeaders(site, token, `${site}/main/alltoolsdetail`);
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
// A message of the user into a conversation; the empty id starts a new one.
const streamBody = (conversationId: string, text: string) => ({
  assistant_id: assistantId,
  conversation_id: conversationId,
  messages: [{ role: 'user', content: [{ type: 'text', text }] }],
  meta_data: metaData,
});

async function refreshAccessToken(refreshToken: string, request: SendMessageRequest): Promise<void> {
  const response = await desktopFetch(joinUrl(site, '/chatglm/backend-api/v1/user/refresh'), {
    method: 'POST',
    headers: headersFor(refreshToken),
    body: '{}',
  });
  request.onStatusCode?.(response.status);
  const failed = (why: string) => new Error(`Failed to refresh ChatGLM access token: ${why}`);
  if (response.status !== 200) throw failed(response.statusText);
  const body = asObject(await readJsonBody(response));
  if (body.message !== 'success') throw failed(String(body.message));
  const token = asString(asObject(body.result).accessToken);
  if (!token) throw failed('the answer holds no access token');
  await saveTokens({ chatglmAccessToken: token });
}

function conversationIdIn(data: string): string | undefined {
  try {
    return asString(asObject(JSON.parse(data)).conversation_id) || undefined;
  } catch {
    return undefined;
  }
}

// Sends the title as the first message of a new conversation and keeps only
// the id that the first event names; the rest of that answer is not wanted.
async function createConversation(headers: Record<string, string>): Promise<string | undefined> {
  const controller = new AbortController();
  let id: string | undefined;
  try {
    await streamRequest(joinUrl(site, streamPath), {
      method: 'POST',
      headers,
      body: JSON.stringify(streamBody('', conversationTitle)),
      signal: controller.signal,
      onMessage: (data) => {
        if (controller.signal.aborted) return;
        id = conversationIdIn(data);
        controller.abort();
      },
      onError: () => undefined,
    });
  } catch (e) {
    if (!(controller.signal.aborted && isAbortError(e))) console.error('ChatGLM: the conversation could not be created:', e);
  }
  if (id) await new Promise((resolve) => setTimeout(resolve, conversationSettleMs));
  return id;
}

function conversationId(listing: Json): string | undefined {
  const found = list(asObject(listing.result).conversation_list)
    .map(asObject)
    .find((c) => c.title === conversationTitle);
  return found && typeof found.id === 'string' ? found.id : undefined;
}

function answerEvents(answer: Answer): (event: Json) => void {
  let offset = 0;
  return (event) => {
    if (event.status !== 'init') {
      if (event.event === 'finish') answer.finish('stop');
      return;
    }
    for (const part of list(event.parts).map(asObject)) {
      if (part.status === 'intervene') {
        answer.fail(`ChatGLM: ${asString(asObject(part.error).intervene_text)}`);
        continue;
      }
      for (const content of list(part.content).map(asObject)) {
        if (typeof content.text !== 'string') continue;
        answer.deliver(content.text.slice(offset));
        offset = content.text.length;
      }
    }
  };
}

export class ChatGLM extends AbstractEngine {
  async getModel(): Promise<string> {
    return '';
  }

  async listModels(): Promise<ModelEntry[]> {
    return [];
  }

  sendMessage(request: SendMessageRequest): Promise<void> {
    return this.run(request, new Answer(request), 0);
  }

  private async run(request: SendMessageRequest, answer: Answer, restarts: number): Promise<void> {
    request.onStatusCode?.(200);
    const settings = await getSettings();
    const headers = headersFor(settings.chatglmAccessToken);
    const listUrl = withQuery(joinUrl(site, '/chatglm/backend-api/assistant/conversation/list'), [
      ['assistant_id', assistantId],
      ['page', '1'],
      ['page_size', '25'],
    ]);
    const listed = await desktopFetch(listUrl, { method: 'GET', headers });
    request.onStatusCode?.(listed.status);
    const refused = listed.status === 401 || listed.status === 422;
    if (refused && settings.chatglmRefreshToken && restarts < maxRestarts) {
      await refreshAccessToken(settings.chatglmRefreshToken, request);
      return this.run(request, answer, restarts + 1);
    }
    const listing = asObject(await readJsonBody(listed));
    if (!listed.ok) {
      const given = [listing.message, listing.msg].find((m) => m !== undefined && m !== null && m !== '');
      answer.fail(given === undefined ? 'unknown error' : asText(given));
      return;
    }

    const id = conversationId(listing) ?? (await createConversation(headers));
    if (!id) {
      answer.fail('Failed to create conversation');
      return;
    }
    const options = {
      method: 'POST',
      headers,
      body: JSON.stringify(streamBody(id, combinedPrompt(request))),
      signal: request.signal,
      onStatusCode: request.onStatusCode,
    };
    await streamJsonEvents(joinUrl(site, streamPath), options, answer, answerEvents(answer), {
      firstElement: true,
      ownMessage: true,
    });
  }
}
