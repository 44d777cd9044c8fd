// The web-session engines against fake sites: Kimi's and ChatGLM's token
// refreshes and conversation flows, and ChatGPT's desktop failures.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { assistantId, conversationSettleMs, conversationTitle } from './chatglm';
import { makeEngine } from './registry';
import { edgeBrowserAgent } from './serviceSites';
import { installFakeServices, record, sseChunks, type FakeServices, type HttpCall, type HttpReply } from './testing/fakeServices';

afterEach(() => {
  vi.useRealTimers();
});

const json = (value: unknown, status = 200, statusText = 'OK'): HttpReply => ({ body: JSON.stringify(value), status, statusText });
const combined = 'You are a translator.\n\nTranslate: hello';
// A token refresh is saved without telling the other windows.
const announced = (services: FakeServices) =>
  services.shell.calls.filter((c) => c.cmd === 'plugin:event|emit' && c.args.event === 'config-updated-event');

const bearerOf = (call: { headers?: Record<string, string> }) =>
  (call.headers?.authorization ?? call.headers?.Authorization ?? '').replace('Bearer ', '');

describe('Kimi', () => {
  const kimi = 'https://kimi.moonshot.cn';
  const stream = sseChunks(
    { event: 'resp' },
    { event: 'cmpl', text: 'Bon' },
    { event: 'cmpl', text: 'jour' },
    { event: 'all_done' },
    { event: 'cmpl', text: 'late' },
  );

  // A site whose chats accept only `valid`, and whose refresh trades `refresh` for new tokens.
  function site(services: FakeServices, refresh: HttpReply = json({ access_token: 'new-access', refresh_token: 'new-refresh' })) {
    services.http = (call: HttpCall) => {
      if (call.url === `${kimi}/api/chat`)
        return ['valid', 'new-access'].includes(bearerOf(call))
          ? json({ id: 'chat/1' })
          : json({ message: 'auth expired' }, 401, 'Unauthorized');
      if (call.url === `${kimi}/api/auth/token/refresh` && bearerOf(call) === 'refresh') return refresh;
      return json({}, 404, 'Not Found');
    };
    services.stream = () => ({ chunks: stream });
  }

  it('refreshes both tokens on a 401, saves only them, and streams with the new one', async () => {
    const services = installFakeServices({ kimiAccessToken: 'old', kimiRefreshToken: 'refresh', fontSize: 18 });
    site(services);
    const got = await record((r) => makeEngine('Kimi').sendMessage(r));

    expect(got.events).toEqual([
      ['status', 200],
      ['status', 200],
      ['status', 200],
      ['status', 200],
      ['message', 'Bon', ''],
      ['message', 'jour', ''],
      ['finished', 'stop'],
    ]);
    expect(services.fetches.map((f) => [f.method, f.url, bearerOf(f)])).toEqual([
      ['POST', `${kimi}/api/chat`, 'old'],
      ['GET', `${kimi}/api/auth/token/refresh`, 'refresh'],
      ['POST', `${kimi}/api/chat`, 'new-access'],
    ]);
    const first = services.fetches[0];
    expect(JSON.parse(first.body!)).toEqual({ name: 'Kimi', is_example: false });
    expect(first.headers).toEqual({
      'content-type': 'application/json',
      authorization: 'Bearer old',
      'user-agent': edgeBrowserAgent,
      origin: kimi,
      referer: `${kimi}/`,
      'x-traffic-id': expect.stringMatching(/^[0-9a-z]{20}$/),
    });
    const [streamed] = services.streams;
    expect(streamed.url).toBe(`${kimi}/api/chat/chat%2F1/completion/stream`);
    expect(streamed.headers?.Authorization).toBe('Bearer new-access');
    expect(streamed.json).toEqual({ messages: [{ role: 'user', content: combined }], refs: [], user_search: true });
    expect(services.config()).toEqual({ kimiAccessToken: 'new-access', kimiRefreshToken: 'new-refresh', fontSize: 18 });
    expect(announced(services)).toEqual([]);

    // The page's next request takes the new token at once.
    await record((r) => makeEngine('Kimi').sendMessage(r));
    expect(bearerOf(services.fetches[3])).toBe('new-access');
    expect(services.fetches).toHaveLength(4);
  });

  it.each([
    [
      'without a refresh token',
      { kimiAccessToken: 'old' },
      undefined,
      [['status', 200], ['status', 401], ['error', 'Kimi: auth expired']],
    ],
    [
      'when the refresh is refused',
      { kimiAccessToken: 'old', kimiRefreshToken: 'refresh' },
      json({ message: 'no' }, 403, 'Forbidden'),
      [['status', 200], ['status', 403], ['error', 'Kimi: auth expired']],
    ],
  ])('a 401 %s ends with the first answer\'s message', async (_, settings, refresh, events) => {
    const services = installFakeServices(settings);
    site(services, refresh);
    const got = await record((r) => makeEngine('Kimi').sendMessage(r));
    expect(got).toEqual({ events });
    expect(services.streams).toEqual([]);
    expect(services.config()).toEqual(settings);
  });

  it('a 401 whose body is not JSON reports the status text', async () => {
    const services = installFakeServices({ kimiAccessToken: 'old' });
    services.http = () => ({ body: '<html>', status: 401, statusText: 'Unauthorized' });
    const got = await record((r) => makeEngine('Kimi').sendMessage(r));
    expect(got.events).toEqual([['status', 200], ['status', 401], ['error', 'Kimi: Unauthorized']]);
  });

  it('a valid token streams at once; a stream without all_done still ends with "stop"', async () => {
    const services = installFakeServices({ kimiAccessToken: 'valid' });
    site(services);
    services.stream = () => ({ chunks: sseChunks({ event: 'cmpl', text: 'Hi' }) });
    const got = await record((r) => makeEngine('Kimi').sendMessage(r));
    expect(got.events).toEqual([['status', 200], ['status', 200], ['message', 'Hi', ''], ['finished', 'stop']]);
    expect(services.fetches).toHaveLength(1);
  });

  it('a piece that is not JSON ends the answer as an error', async () => {
    const services = installFakeServices({ kimiAccessToken: 'valid' });
    site(services);
    services.stream = () => ({ chunks: ['data: nope\n\n', ...sseChunks({ event: 'all_done' })] });
    const got = await record((r) => makeEngine('Kimi').sendMessage(r));
    expect(got.events).toEqual([['status', 200], ['status', 200], ['error', expect.stringContaining('JSON')]]);
  });
});

describe('ChatGLM', () => {
  const glm = 'https://chatglm.cn';
  const listUrl = `${glm}/chatglm/backend-api/assistant/conversation/list?assistant_id=${assistantId}&page=1&page_size=25`;
  const refreshUrl = `${glm}/chatglm/backend-api/v1/user/refresh`;
  const streamUrl = `${glm}/chatglm/backend-api/assistant/stream`;
  const metaData = { mention_conversation_id: '', is_test: false, input_question_type: 'xxxx', channel: '', draft_id: '' };
  const ours = { id: 'conv-9', title: conversationTitle };
  const texts = (...t: string[]) => ({ status: 'init', parts: [{ status: 'init', content: t.map((text) => ({ type: 'text', text })) }] });
  const answer = sseChunks(texts('Bon'), texts('Bonjo'), texts('Bonjou'), { status: 'finish', event: 'finish' }, texts('Bonjour!'));

  interface Site {
    list?: (token: string) => HttpReply;
    refresh?: HttpReply;
    conversations?: unknown[];
  }

  function site(services: FakeServices, { list, refresh, conversations = [ours] }: Site = {}) {
    const listing = json({ result: { conversation_list: conversations } });
    services.http = (call) => {
      if (call.url === listUrl) return list ? list(bearerOf(call)) : listing;
      if (call.url === refreshUrl && bearerOf(call) === 'refresh')
        return refresh ?? json({ message: 'success', result: { accessToken: 'new-access' } });
      return json({}, 404, 'Not Found');
    };
    services.stream = (call) =>
      (call.json as { conversation_id: string }).conversation_id === ''
        ? { chunks: sseChunks({ conversation_id: 'conv-new', status: 'init', parts: [] }, texts('Hello, I am')) }
        : { chunks: answer };
  }

  it('streams into the conversation of its title, turning whole texts into increments', async () => {
    const services = installFakeServices({ chatglmAccessToken: 'valid' });
    site(services, { conversations: [{ id: 'other', title: 'Chat' }, ours] });
    const got = await record((r) => makeEngine('ChatGLM').sendMessage(r));
    expect(got.events).toEqual([
      ['status', 200],
      ['status', 200],
      ['status', 200],
      ['message', 'Bon', ''],
      ['message', 'jo', ''],
      ['message', 'u', ''],
      ['finished', 'stop'],
    ]);
    expect(services.fetches.map((f) => f.url)).toEqual([listUrl]);
    expect(services.fetches[0].headers).toEqual({
      'content-type': 'application/json',
      authorization: 'Bearer valid',
      'user-agent': edgeBrowserAgent,
      origin: glm,
      referer: `${glm}/main/alltoolsdetail`,
    });
    expect(services.streams).toHaveLength(1);
    expect(services.streams[0].url).toBe(streamUrl);
    expect(services.streams[0].json).toEqual({
      assistant_id: assistantId,
      conversation_id: 'conv-9',
      messages: [{ role: 'user', content: [{ type: 'text', text: combined }] }],
      meta_data: metaData,
    });
  });

  it('creates its conversation when the list lacks it, cancels that answer and waits before asking', async () => {
    vi.useFakeTimers();
    const services = installFakeServices({ chatglmAccessToken: 'valid' });
    site(services, { conversations: [{ id: 'other', title: 'Chat' }] });
    const startedAt: number[] = [];
    const answerOf = services.stream;
    services.stream = (call) => {
      startedAt.push(Date.now());
      return answerOf(call);
    };
    const aborts: unknown[] = [];
    const emit = services.shell.commands['plugin:event|emit'];
    services.shell.commands['plugin:event|emit'] = (args) => {
      if (args.event === 'abort-fetch-stream') aborts.push(args.payload);
      return emit(args);
    };

    const pending = record((r) => makeEngine('ChatGLM').sendMessage(r));
    await vi.advanceTimersByTimeAsync(conversationSettleMs + 100);
    const got = await pending;

    expect(got.events.filter((e) => e[0] !== 'status')).toEqual([
      ['message', 'Bon', ''],
      ['message', 'jo', ''],
      ['message', 'u', ''],
      ['finished', 'stop'],
    ]);
    expect(services.streams.map((s) => s.json)).toEqual([
      {
        assistant_id: assistantId,
        conversation_id: '',
        messages: [{ role: 'user', content: [{ type: 'text', text: conversationTitle }] }],
        meta_data: metaData,
      },
      expect.objectContaining({ conversation_id: 'conv-new' }),
    ]);
    expect(aborts).toHaveLength(1);
    expect(startedAt[1] - startedAt[0]).toBeGreaterThanOrEqual(conversationSettleMs);
  });

  it('says so when no conversation can be created', async () => {
    const services = installFakeServices({ chatglmAccessToken: 'valid' });
    site(services, { conversations: [] });
    services.stream = () => ({ status: 500, chunks: ['{"message":"busy"}'] });
    const got = await record((r) => makeEngine('ChatGLM').sendMessage(r));
    expect(got.events).toEqual([['status', 200], ['status', 200], ['error', 'Failed to create conversation']]);
    expect(services.streams).toHaveLength(1);
  });

  it('refreshes the access token on a 401 and starts over, saving only that token', async () => {
    const services = installFakeServices({ chatglmAccessToken: 'old', chatglmRefreshToken: 'refresh', i18n: 'ja' });
    const list = (token: string) =>
      token === 'new-access'
        ? json({ result: { conversation_list: [ours] } })
        : json({ message: 'token expired' }, 401, 'Unauthorized');
    site(services, { list });
    const got = await record((r) => makeEngine('ChatGLM').sendMessage(r));
    expect(got.events.filter((e) => e[0] === 'status')).toEqual([
      ['status', 200],
      ['status', 401],
      ['status', 200],
      ['status', 200],
      ['status', 200],
      ['status', 200],
    ]);
    expect(got.events.at(-1)).toEqual(['finished', 'stop']);
    expect(services.fetches.map((f) => [f.method, f.url, bearerOf(f)])).toEqual([
      ['GET', listUrl, 'old'],
      ['POST', refreshUrl, 'refresh'],
      ['GET', listUrl, 'new-access'],
    ]);
    expect(services.fetches[1].body).toBe('{}');
    expect(services.streams[0].headers?.Authorization).toBe('Bearer new-access');
    expect(services.config()).toEqual({ chatglmAccessToken: 'new-access', chatglmRefreshToken: 'refresh', i18n: 'ja' });
    expect(announced(services)).toEqual([]);
  });

  it('refreshes once only: a second refusal ends with the service message', async () => {
    const services = installFakeServices({ chatglmAccessToken: 'old', chatglmRefreshToken: 'refresh' });
    site(services, { list: () => json({ msg: 'invalid session' }, 422, 'Unprocessable Entity') });
    const got = await record((r) => makeEngine('ChatGLM').sendMessage(r));
    expect(got.events.at(-1)).toEqual(['error', 'invalid session']);
    expect(services.fetches.map((f) => f.url)).toEqual([listUrl, refreshUrl, listUrl]);
    expect(services.streams).toEqual([]);
  });

  it.each([
    [{ message: 'not allowed', msg: 'x' }, 'not allowed'],
    [{ msg: 'invalid session' }, 'invalid session'],
    [{}, 'unknown error'],
  ])('a refused list without a refresh token ends with the service text (%j)', async (body, text) => {
    const services = installFakeServices({ chatglmAccessToken: 'old' });
    site(services, { list: () => json(body, 422, 'Unprocessable Entity') });
    const got = await record((r) => makeEngine('ChatGLM').sendMessage(r));
    expect(got.events).toEqual([['status', 200], ['status', 422], ['error', text]]);
  });

  it.each([
    [json({}, 400, 'Bad Request'), 'Failed to refresh ChatGLM access token: Bad Request'],
    [json({ message: 'refresh token expired' }), 'Failed to refresh ChatGLM access token: refresh token expired'],
  ])('a failed refresh fails sendMessage with its error', async (refresh, text) => {
    const services = installFakeServices({ chatglmAccessToken: 'old', chatglmRefreshToken: 'refresh' });
    site(services, { list: () => json({}, 401, 'Unauthorized'), refresh });
    const got = await record((r) => makeEngine('ChatGLM').sendMessage(r));
    expect(got.failure?.message).toBe(text);
    expect(got.events.some((e) => e[0] === 'error')).toBe(false);
    expect(services.config()).toEqual({ chatglmAccessToken: 'old', chatglmRefreshToken: 'refresh' });
  });

  it('an intervened part ends the answer as an error; the rest of its event still counts', async () => {
    const services = installFakeServices({ chatglmAccessToken: 'valid' });
    site(services);
    const intervened = {
      status: 'init',
      parts: [
        { status: 'intervene', error: { intervene_text: 'sensitive' }, content: [{ type: 'text', text: 'hidden' }] },
        { status: 'init', content: [{ type: 'text', text: 'Bon' }] },
      ],
    };
    services.stream = () => ({ chunks: sseChunks(intervened, texts('Bonjour'), { status: 'finish', event: 'finish' }) });
    const got = await record((r) => makeEngine('ChatGLM').sendMessage(r));
    expect(got.events.filter((e) => e[0] !== 'status')).toEqual([
      ['error', 'ChatGLM: sensitive'],
      ['message', 'Bon', ''],
    ]);
  });
});

describe('ChatGPT on the desktop', () => {
  const session = 'https://chatgpt.com/api/auth/session';
  it.each([
    [{ body: '<html>blocked</html>', status: 403, statusText: 'Forbidden' }, 'Failed to fetch ChatGPT Web accessToken.'],
    [json({ detail: 'Blocked by the firewall' }, 403, 'Forbidden'), 'Failed to fetch ChatGPT Web accessToken: Blocked by the firewall'],
    [json({}, 401, 'Unauthorized'), 'Failed to fetch ChatGPT Web accessToken: Unauthorized'],
  ])('a refused session ends with an error (%#)', async (reply, text) => {
    const services = installFakeServices();
    services.http = () => reply;
    const got = await record((r) => makeEngine('ChatGPT').sendMessage(r));
    expect(got).toEqual({ events: [['status', 200], ['status', reply.status], ['error', text]] });
    expect(services.fetches.map((f) => f.url)).toEqual([session]);
  });

  it('a session fails sendMessage, since only the browser extension can go on', async () => {
    const services = installFakeServices({ provider: 'ChatGPT', apiModel: 'gpt-4o' });
    services.http = () => json({ accessToken: 'at' });
    const got = await record((r) => makeEngine('ChatGPT').sendMessage(r));
    expect(got.events).toEqual([['status', 200], ['status', 200]]);
    expect(got.failure?.message).toBe('This script should only be loaded in a browser extension.');
    // The session's body is not wanted: it is let go rather than left unread.
    expect(services.responses.map((r) => r.bodyUsed)).toEqual([true]);
    expect(services.streams).toEqual([]);
    expect(await makeEngine('ChatGPT').getModel()).toBe('gpt-4o');
  });
});
