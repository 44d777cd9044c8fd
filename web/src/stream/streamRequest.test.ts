import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import { finishTrace, startTrace } from '../perf/perfTrace';
import { streamRequest, type StreamRequestOptions } from './streamRequest';

let shell: FakeShell;

beforeEach(() => {
  (globalThis as Record<string, unknown>).window = globalThis;
  shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'translator' });
});

const tick = () => new Promise((r) => setTimeout(r, 0));

type Event = ['status', number] | ['chunk', string, number?, boolean?];

// fetch_stream emits the events for its own id (and, when asked, the same
// events under a stranger's id first), then answers.
function serve(events: Event[], answer: () => unknown = () => '', foreign = false) {
  shell.commands.fetch_stream = async (args) => {
    const ids = foreign ? ['someone-else', args.id as string] : [args.id as string];
    for (const id of ids)
      for (const e of events) {
        await tick();
        if (e[0] === 'status') shell.deliver('fetch-stream-status-code', { id, status: e[1] });
        else shell.deliver('fetch-stream-chunk', { id, data: e[1], status: e[2] ?? 200, done: e[3] ?? false });
      }
    return answer();
  };
}

function collect(extra: Partial<StreamRequestOptions> = {}) {
  const got = { messages: [] as string[], errors: [] as unknown[], statuses: [] as number[] };
  const options: StreamRequestOptions = {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: '{"q":1}',
    onMessage: (m) => got.messages.push(m),
    onError: (e) => got.errors.push(e),
    onStatusCode: (s) => got.statuses.push(s),
    ...extra,
  };
  return { got, options };
}

describe('streamRequest', () => {
  it('registers both listeners, then invokes fetch_stream, and ends when the command completes', async () => {
    serve([['status', 200], ['chunk', 'data: Hel'], ['chunk', 'lo\n\ndata: world\n\n'], ['chunk', 'data: late\n\n', 200, true]]);
    const { got, options } = collect();
    await streamRequest('http://127.0.0.1:1/v1', options);
    expect(got).toEqual({ messages: ['Hello', 'world'], errors: [], statuses: [200] });
    const order = shell.calls.map((c) => c.cmd).filter((c) => c !== 'plugin:event|emit');
    expect(order).toEqual(['plugin:event|listen', 'plugin:event|listen', 'fetch_stream']);
    const call = shell.calls.find((c) => c.cmd === 'fetch_stream')!;
    expect(call.args.url).toBe('http://127.0.0.1:1/v1');
    expect(call.args.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(JSON.parse(call.args.optionsStr as string)).toEqual({
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: '{"q":1}',
    });
    expect(shell.listenerCount('fetch-stream-chunk') + shell.listenerCount('fetch-stream-status-code')).toBe(0);
  });

  it('hands error bodies to onError, parsed when they are JSON', async () => {
    serve([['status', 401], ['chunk', '{"error":{"message":"bad key"}}', 401], ['chunk', 'not json', 401]]);
    const { got, options } = collect();
    await streamRequest('http://x/', options);
    expect(got).toEqual({ messages: [], errors: [{ error: { message: 'bad key' } }, 'not json'], statuses: [401] });
  });

  it('keeps two concurrent requests apart by their ids', async () => {
    serve([['status', 200], ['chunk', 'data: mine\n\n']], () => '', true);
    const a = collect();
    const b = collect();
    await Promise.all([streamRequest('http://x/', a.options), streamRequest('http://x/', b.options)]);
    expect(a.got.messages).toEqual(['mine']);
    expect(b.got.messages).toEqual(['mine']);
    expect(a.got.statuses).toEqual([200]);
  });

  it('parses whole JSON texts in JSON mode', async () => {
    serve([['chunk', '{"text":"a"}\n{"te'], ['chunk', 'xt":"b"}\n']]);
    const { got, options } = collect({ isJSONStream: true });
    await streamRequest('http://x/', options);
    expect(got.messages).toEqual(['{"text":"a"}', '{"text":"b"}']);
  });

  it('in JSON mode hands over what is left when the body has ended, but not after a failed read', async () => {
    serve([['chunk', '{"text":"a"}{"te']]);
    const ended = collect({ isJSONStream: true });
    await streamRequest('http://x/', ended.options);
    expect(ended.got.messages).toEqual(['{"text":"a"}', '{"te']);

    serve([['chunk', '{"text":"a"}{"te']], () => {
      throw 'error reading the body';
    });
    const failed = collect({ isJSONStream: true });
    await expect(streamRequest('http://x/', failed.options)).rejects.toThrow('error reading the body');
    expect(failed.got.messages).toEqual(['{"text":"a"}']);
  });

  it("fails with the command's own error text", async () => {
    serve([], () => {
      throw 'failed to call API: connection refused';
    });
    await expect(streamRequest('http://x/', collect().options)).rejects.toThrow('failed to call API: connection refused');
    expect(shell.listenerCount('fetch-stream-chunk')).toBe(0);
  });

  it('fails with the error of a refused call', async () => {
    serve([], () => {
      throw new Error('Command fetch_stream refused');
    });
    await expect(streamRequest('http://x/', collect().options)).rejects.toThrow('Command fetch_stream refused');
  });

  it('never invokes fetch_stream when a listener is refused, and removes the other one', async () => {
    let n = 0;
    shell.commands['plugin:event|listen'] = () => {
      if (++n === 2) throw new Error('Command plugin:event|listen not allowed by ACL');
      return null;
    };
    serve([]);
    await expect(streamRequest('http://x/', collect().options)).rejects.toThrow('not allowed by ACL');
    await tick();
    expect(shell.calls.some((c) => c.cmd === 'fetch_stream')).toBe(false);
    expect(shell.listenerCount('fetch-stream-status-code') + shell.listenerCount('fetch-stream-chunk')).toBe(0);
  });

  it('cancelled before its listeners exist, it never invokes fetch_stream but still announces the abort', async () => {
    serve([]);
    const aborts: unknown[] = [];
    shell.commands['plugin:event|emit'] = (args) => void aborts.push(args);
    const controller = new AbortController();
    const { options } = collect({ signal: controller.signal });
    const request = streamRequest('http://x/', options);
    controller.abort();
    await expect(request).rejects.toMatchObject({ name: 'AbortError' });
    await tick();
    await tick();
    expect(shell.calls.some((c) => c.cmd === 'fetch_stream')).toBe(false);
    expect(aborts).toHaveLength(1);
    expect(aborts[0]).toMatchObject({ event: 'abort-fetch-stream', payload: { id: expect.any(String) } });
    expect(shell.listenerCount('fetch-stream-chunk')).toBe(0);
  });

  it('cancelled mid-stream, it fails at once with an AbortError and drops later chunks', async () => {
    const controller = new AbortController();
    let release: () => void = () => undefined;
    let id = '';
    shell.commands.fetch_stream = (args) => {
      id = args.id as string;
      shell.deliver('fetch-stream-chunk', { id, data: 'data: first\n\n', status: 200, done: false });
      return new Promise((r) => (release = () => r('')));
    };
    const { got, options } = collect({ signal: controller.signal });
    const request = streamRequest('http://x/', options);
    await tick();
    controller.abort();
    await expect(request).rejects.toMatchObject({ name: 'AbortError' });
    shell.deliver('fetch-stream-chunk', { id, data: 'data: second\n\n', status: 200, done: false });
    release();
    expect(got.messages).toEqual(['first']);
    expect(shell.calls.find((c) => c.cmd === 'plugin:event|emit')?.args).toEqual({ event: 'abort-fetch-stream', payload: { id } });
  });

  it('marks the trace for its own request only', async () => {
    shell.commands.fetch_stream = async (args) => {
      for (const id of ['someone-else', args.id as string]) {
        shell.deliver('fetch-stream-status-code', { id, status: 200, timings: { clientMs: 1, headersMs: 20.25 } });
        shell.deliver('fetch-stream-chunk', { id, data: 'data: a\n\n', status: 200, done: false, timings: { firstChunkMs: 30 } });
      }
      return '';
    };
    const trace = startTrace('translate');
    await streamRequest('http://x/', collect().options);
    expect(trace.marks.map((m) => m.label)).toEqual(['start', 'dispatch', 'headers', 'first-byte']);
    expect(Object.fromEntries(trace.meta)).toEqual({ 'native.client': 1, 'native.send': 20.25, 'native.first-chunk': 30 });
    finishTrace('done', { silent: true });
  });
});
