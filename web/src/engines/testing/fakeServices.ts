// A fake bridge for the engines' unit tests: the fake shell's page API with
// config.json as given, `fetch_stream` answering from canned streams and the
// HTTP plug-in's fetch from canned responses. Both record every request as
// the native side would receive it.

import { installFakeShell, type FakeShell } from '../../../tests/support/fakeShell';
import { invalidateDesktopSettingsCache } from '../../settings/store';
import type { SendMessageRequest } from '../engine';

export interface StreamCall {
  url: string;
  method?: string;
  headers?: Record<string, string>;
  body?: string;
  json?: unknown;
}

// A status and the body pieces that follow it, or the text `fetch_stream` fails with.
export type StreamReply = { status?: number; chunks: string[] } | { fail: string };

export interface HttpCall {
  url: string;
  method?: string;
  headers: Record<string, string>;
  body?: string;
  cache?: string;
  proxy?: unknown;
}

export interface HttpReply {
  status?: number;
  statusText?: string;
  body?: string;
}

export interface FakeServices {
  shell: FakeShell;
  streams: StreamCall[];
  fetches: HttpCall[];
  // The plug-in's responses, in order: a caller reads or cancels each body.
  responses: Response[];
  // Answers each streamed request; by default an empty 200 stream.
  stream: (call: StreamCall) => StreamReply;
  // Answers each plug-in fetch; by default 200 with "{}".
  http: (call: HttpCall) => HttpReply;
  config(): Record<string, unknown>;
}

const tick = () => new Promise((r) => setTimeout(r, 0));

function parsed(text: string | undefined): unknown {
  try {
    return text === undefined ? undefined : JSON.parse(text);
  } catch {
    return undefined;
  }
}

export function installFakeServices(settings: Record<string, unknown> = {}): FakeServices {
  const g = globalThis as Record<string, unknown>;
  g.window = globalThis;
  const shell = installFakeShell(g, { label: 'translator', config: JSON.stringify(settings) });
  invalidateDesktopSettingsCache();

  const services: FakeServices = {
    shell,
    streams: [],
    fetches: [],
    responses: [],
    stream: () => ({ chunks: [] }),
    http: () => ({ body: '{}' }),
    config: () => JSON.parse(shell.files['config.json']),
  };

  shell.commands.fetch_stream = async (args) => {
    const options = JSON.parse(args.optionsStr as string) as Omit<StreamCall, 'url'>;
    const call: StreamCall = { url: args.url as string, ...options, json: parsed(options.body) };
    services.streams.push(call);
    const reply = services.stream(call);
    if ('fail' in reply) throw reply.fail;
    const id = args.id as string;
    const status = reply.status ?? 200;
    await tick();
    shell.deliver('fetch-stream-status-code', { id, status });
    for (const data of reply.chunks) {
      await tick();
      shell.deliver('fetch-stream-chunk', { id, data, status, done: false });
    }
    shell.deliver('fetch-stream-chunk', { id, data: '', status, done: true });
    return '';
  };

  const api = g.__QUOLVA__ as { http: { fetch: (url: string, init?: Record<string, unknown>) => Promise<Response> } };
  api.http.fetch = async (url, init = {}) => {
    const signal = init.signal as AbortSignal | undefined;
    if (signal?.aborted) throw new Error('Request cancelled');
    const call: HttpCall = {
      url,
      method: init.method as string | undefined,
      headers: Object.fromEntries(new Headers(init.headers as HeadersInit).entries()),
      body: init.body as string | undefined,
      cache: init.cache as string | undefined,
      proxy: init.proxy,
    };
    services.fetches.push(call);
    const reply = services.http(call);
    const response = new Response(reply.body ?? '', { status: reply.status ?? 200, statusText: reply.statusText ?? '' });
    services.responses.push(response);
    return response;
  };

  return services;
}

// An event stream of the given data texts, each event in a chunk of its own.
export const sseChunks = (...data: unknown[]): string[] =>
  data.map((d) => `data: ${typeof d === 'string' ? d : JSON.stringify(d)}\n\n`);

export interface Recorded {
  events: (['message', string, string] | ['finished', string] | ['error', string] | ['status', number])[];
  failure?: { name: string; message: string };
}

// Sends one request through an engine and records every callback in order,
// and how sendMessage ended.
export async function record(
  send: (request: SendMessageRequest) => Promise<void>,
  extra: Partial<SendMessageRequest> = {},
): Promise<Recorded> {
  const recorded: Recorded = { events: [] };
  try {
    await send({
      signal: new AbortController().signal,
      rolePrompt: 'You are a translator.',
      commandPrompt: 'Translate: hello',
      onMessage: (m) => recorded.events.push(['message', m.content, m.role]),
      onFinished: (r) => recorded.events.push(['finished', r]),
      onError: (e) => recorded.events.push(['error', e]),
      onStatusCode: (s) => recorded.events.push(['status', s]),
      ...extra,
    });
  } catch (e) {
    const err = e as Error;
    recorded.failure = { name: err.name, message: err.message };
  }
  return recorded;
}
