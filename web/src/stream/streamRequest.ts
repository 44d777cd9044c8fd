// The one way to send a streamed request: `fetch_stream` under a fresh request
// id, the answer arriving as "fetch-stream-status-code" and "fetch-stream-chunk"
// events. Both listeners are in place before the command is invoked, so the
// status can never be missed; the command's completion, not the chunk marked
// done, ends the request.

import { v4 as uuidv4 } from 'uuid';
import { commands } from '../bindings';
import { emit, listen, type Unlisten } from '../shell';
import { markTrace, recordNativeTimings, type NativeTimings } from '../perf/perfTrace';
import { createJsonStreamParser } from './jsonStreamParser';
import { createSseParser } from './sseParser';

export interface StreamRequestOptions {
  method?: string;
  headers?: Record<string, string>;
  body?: string;
  signal?: AbortSignal;
  onMessage: (piece: string) => void;
  onError: (body: unknown) => void;
  onStatusCode?: (status: number) => void;
  isJSONStream?: boolean;
}

interface StreamStatusCode {
  id: string;
  status: number;
  timings?: NativeTimings;
}

interface StreamChunk {
  id: string;
  data: string;
  done: boolean;
  status: number;
  timings?: NativeTimings;
}

const abortError = () => new DOMException('The request was cancelled.', 'AbortError');

function parsedOrRaw(data: string): unknown {
  try {
    return JSON.parse(data);
  } catch {
    return data;
  }
}

export function streamRequest(url: string, options: StreamRequestOptions): Promise<void> {
  const { onMessage, onError, onStatusCode, isJSONStream, signal, method, headers, body } = options;
  // Only a body of whole JSON texts is read to its end; an event stream never
  // delivers an event that no blank line closed.
  const parser: { feed(chunk: string): void; end?(): void } = isJSONStream
    ? createJsonStreamParser(onMessage)
    : createSseParser(onMessage);
  markTrace('dispatch');
  const id = uuidv4();
  let firstChunk = true;
  let aborted = false;
  let cleanedUp = false;
  const removals: Unlisten[] = [];

  const keep = (unlisten: Unlisten) => {
    if (cleanedUp) void unlisten();
    else removals.push(unlisten);
  };
  const cleanUp = () => {
    if (cleanedUp) return;
    cleanedUp = true;
    for (const unlisten of removals.splice(0)) void Promise.resolve(unlisten()).catch(() => undefined);
  };

  return new Promise<void>((resolve, reject) => {
    const fail = (e: unknown) => {
      cleanUp();
      reject(e);
    };

    if (signal) {
      const onAbort = () => {
        if (aborted) return;
        aborted = true;
        fail(abortError());
        void emit('abort-fetch-stream', { id }).catch(() => undefined);
      };
      if (signal.aborted) onAbort();
      else signal.addEventListener('abort', onAbort, { once: true });
    }

    const statusListener = listen<StreamStatusCode>('fetch-stream-status-code', ({ payload }) => {
      if (aborted || cleanedUp || payload.id !== id) return;
      if (payload.timings) recordNativeTimings(payload.timings);
      markTrace('headers');
      onStatusCode?.(payload.status);
    });
    const chunkListener = listen<StreamChunk>('fetch-stream-chunk', ({ payload }) => {
      if (aborted || cleanedUp || payload.id !== id || payload.done) return;
      if (firstChunk) {
        firstChunk = false;
        markTrace('first-byte');
      }
      if (payload.timings) recordNativeTimings(payload.timings);
      if (payload.status !== 200) onError(parsedOrRaw(payload.data));
      else parser.feed(payload.data);
    });
    // Whichever registration succeeded is kept for the clean-up, also when the other fails.
    for (const registration of [statusListener, chunkListener]) registration.then(keep, () => undefined);

    Promise.all([statusListener, chunkListener])
      .then(async () => {
        if (aborted || cleanedUp) return;
        const answer = await commands.fetchStream(id, url, JSON.stringify({ method, headers, body }));
        if (!aborted && answer.status !== 'error') parser.end?.();
        cleanUp();
        if (aborted) return;
        if (answer.status === 'error') reject(new Error(answer.error));
        else resolve();
      })
      .catch(fail);
  });
}
