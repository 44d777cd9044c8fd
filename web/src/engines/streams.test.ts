// Canned streams of every protocol and the exact callbacks they give: the
// pieces in order, then the finish reason or the one error, and how
// sendMessage itself ends.

import { describe, expect, it } from 'vitest';
import { makeEngine } from './registry';
import { installFakeServices, record, sseChunks, type Recorded, type StreamReply } from './testing/fakeServices';

type Events = Recorded['events'];

interface Row {
  name: string;
  reply: StreamReply;
  events: Events;
  failure?: string;
}

const local = { apiURL: 'http://127.0.0.1:9', apiModel: 'llama3' };
const responsesApi = { apiModel: 'gpt-5-nano' };
const ok: Events[number] = ['status', 200];
const msg = (content: string, role = ''): Events[number] => ['message', content, role];
const chunk = (content: string, extra: Record<string, unknown> = {}) => ({
  choices: [{ delta: { content }, ...extra }],
});

const chatRows: Row[] = [
  {
    name: 'deltas, then content with the finish reason in the last event',
    reply: {
      chunks: sseChunks(
        { choices: [{ delta: { role: 'assistant', content: '' } }] },
        { choices: [{ delta: { role: 'assistant', content: 'Bon' } }] },
        chunk('jour'),
        chunk(' !', { finish_reason: 'length' }),
        chunk('late'),
      ),
    },
    events: [ok, msg('Bon', 'assistant'), msg('jour'), msg(' !'), ['finished', 'length']],
  },
  {
    name: 'the [DONE] marker ends with "stop" without a finish reason',
    reply: { chunks: [...sseChunks(chunk('Hi'), { choices: [] }, { id: 'no choices' }), 'data: [DONE]\n\n'] },
    events: [ok, msg('Hi'), ['finished', 'stop']],
  },
  {
    name: 'a stream that just ends has no finish',
    reply: { chunks: sseChunks(chunk('Hi')) },
    events: [ok, msg('Hi')],
  },
  {
    name: 'a data line that is not JSON ends the answer as an error, not as done',
    reply: {
      chunks: [...sseChunks(chunk('Hi')), 'data: {"choices": [\n\n', ...sseChunks(chunk('more'), chunk('', { finish_reason: 'stop' }))],
    },
    events: [ok, msg('Hi'), ['error', expect.stringContaining('JSON') as unknown as string]],
  },
  {
    name: "Groq's error note is reported and the answer goes on",
    reply: {
      chunks: sseChunks(
        chunk('Hi'),
        { x_groq: { error: 'over capacity' }, choices: [] },
        { x_groq: { error: { code: 2 } } },
        chunk('!', { finish_reason: 'stop' }),
      ),
    },
    events: [ok, msg('Hi'), ['error', 'over capacity'], msg('!'), ['finished', 'stop']],
  },
  {
    name: 'a 401 error object gives its message, once',
    reply: { status: 401, chunks: ['{"error":{"message":"Incorrect API key","type":"invalid"}}', 'trailing text'] },
    events: [['status', 401], ['error', 'Incorrect API key']],
  },
  {
    name: 'a detail gives itself',
    reply: { status: 403, chunks: ['{"detail":"Not authenticated","error":{"message":"no"}}'] },
    events: [['status', 403], ['error', 'Not authenticated']],
  },
  {
    name: 'a text body gives itself',
    reply: { status: 502, chunks: ['Bad gateway'] },
    events: [['status', 502], ['error', 'Bad gateway']],
  },
  {
    name: 'a message that is not a text gives its JSON',
    reply: { status: 500, chunks: ['{"error":{"message":{"code":7}}}'] },
    events: [['status', 500], ['error', '{"code":7}']],
  },
  {
    name: 'anything else is an unknown error',
    reply: { status: 500, chunks: ['{"error":{"code":7}}'] },
    events: [['status', 500], ['error', 'Unknown error']],
  },
  {
    name: 'a request the native side cannot send fails sendMessage',
    reply: { fail: 'failed to call API: Could not connect to server' },
    events: [],
    failure: 'failed to call API: Could not connect to server',
  },
];

const responsesRows: Row[] = [
  {
    name: 'deltas are not repeated by the done text or the completed response',
    reply: {
      chunks: sseChunks(
        { type: 'response.created' },
        { type: 'response.output_text.delta', delta: 'Bon' },
        { type: 'response.output_text.delta' },
        { type: 'response.output_text.delta', delta: 'jour' },
        { type: 'response.output_text.done', text: 'Bonjour' },
        { type: 'response.completed', response: { output_text: 'Bonjour' } },
        { type: 'response.output_text.delta', delta: 'late' },
      ),
    },
    events: [ok, msg('Bon', 'assistant'), msg('jour', 'assistant'), ['finished', 'stop']],
  },
  {
    name: 'a completed response alone gives the text of its output items once',
    reply: {
      chunks: sseChunks({
        type: 'response.completed',
        response: {
          output: [
            { type: 'reasoning', content: [{ type: 'reasoning_text', text: 'hmm' }] },
            { type: 'message', content: [{ type: 'output_text', text: 'Bon' }, { type: 'output_text', text: 'jour' }] },
          ],
        },
      }),
    },
    events: [ok, msg('Bonjour', 'assistant'), ['finished', 'stop']],
  },
  {
    name: 'a done text without deltas is given once, not again by the completed response',
    reply: {
      chunks: sseChunks(
        { type: 'response.output_text.done', text: 'Bonjour' },
        { type: 'response.completed', response: { output_text: 'Bonjour' } },
      ),
    },
    events: [ok, msg('Bonjour', 'assistant'), ['finished', 'stop']],
  },
  {
    name: 'an incomplete response ends with its reason',
    reply: {
      chunks: sseChunks(
        { type: 'response.output_text.delta', delta: 'Bon' },
        { type: 'response.incomplete', response: { incomplete_details: { reason: 'max_output_tokens' } } },
      ),
    },
    events: [ok, msg('Bon', 'assistant'), ['finished', 'max_output_tokens']],
  },
  {
    name: 'an incomplete response without a reason',
    reply: { chunks: sseChunks({ type: 'response.incomplete', response: {} }) },
    events: [ok, ['finished', 'incomplete']],
  },
  {
    name: 'a failed response ends as an error, with no finish after it',
    reply: {
      chunks: sseChunks(
        { type: 'response.output_text.delta', delta: 'Bon' },
        { type: 'response.failed', response: { error: { message: 'The server had an error' } } },
        { type: 'response.completed', response: { output_text: 'Bon' } },
      ),
    },
    events: [ok, msg('Bon', 'assistant'), ['error', 'The server had an error']],
  },
  {
    name: 'the first of two error events is the one shown',
    reply: {
      chunks: sseChunks({ type: 'error', error: { message: 'rate limited' } }, { type: 'response.failed', message: 'second' }),
    },
    events: [ok, ['error', 'rate limited']],
  },
  {
    name: 'an error event with a message of its own',
    reply: { chunks: sseChunks({ type: 'error', message: 'boom' }) },
    events: [ok, ['error', 'boom']],
  },
  {
    name: 'an error event without any message',
    reply: { chunks: sseChunks({ type: 'error' }) },
    events: [ok, ['error', 'Unknown error']],
  },
];

const completionsRows: Row[] = [
  {
    name: 'the text of the first choice, without a role',
    reply: { chunks: sseChunks({ choices: [{ text: 'Bon' }] }, { choices: [{ text: 'jour', finish_reason: 'stop' }] }) },
    events: [ok, msg('Bon'), msg('jour'), ['finished', 'stop']],
  },
];

const claudeRows: Row[] = [
  {
    name: 'thinking deltas are left out; message_stop ends with "stop"',
    reply: {
      chunks: sseChunks(
        { type: 'message_start' },
        { type: 'content_block_delta', delta: { type: 'thinking_delta', thinking: 'hmm' } },
        { type: 'content_block_delta', delta: { type: 'text_delta', text: 'Bon' } },
        { type: 'content_block_delta', delta: { type: 'input_json_delta', partial_json: '{' } },
        { type: 'content_block_delta', delta: { type: 'text_delta', text: 'jour' } },
        { type: 'message_stop' },
        { type: 'content_block_delta', delta: { type: 'text_delta', text: 'late' } },
      ),
    },
    events: [ok, msg('Bon'), msg('jour'), ['finished', 'stop']],
  },
  {
    name: 'a stream that ends without message_stop ends with "stop"',
    reply: { chunks: sseChunks({ type: 'content_block_delta', delta: { type: 'text_delta', text: 'Bon' } }) },
    events: [ok, msg('Bon'), ['finished', 'stop']],
  },
  {
    name: 'an error event ends the answer as an error, not with "stop"',
    reply: {
      chunks: sseChunks(
        { type: 'content_block_delta', delta: { type: 'text_delta', text: 'Bon' } },
        { type: 'error', error: { type: 'overloaded_error', message: 'Overloaded' } },
        { type: 'message_stop' },
      ),
    },
    events: [ok, msg('Bon'), ['error', 'Claude API response: Overloaded']],
  },
  {
    name: 'a 401 body gives the message of its error',
    reply: { status: 401, chunks: ['{"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}}'] },
    events: [['status', 401], ['error', 'invalid x-api-key']],
  },
  {
    name: 'a data line that is not JSON ends the answer as an error',
    reply: { chunks: ['data: {oops\n\n', ...sseChunks({ type: 'message_stop' })] },
    events: [ok, ['error', expect.stringContaining('JSON') as unknown as string]],
  },
];

const candidate = (text: string, finishReason?: string) => ({
  candidates: [{ content: { parts: [{ text }], role: 'model' }, ...(finishReason ? { finishReason } : {}) }],
});

const geminiRows: Row[] = [
  {
    name: 'STOP delivers its text and the answer ends with "stop" after the stream',
    reply: { chunks: sseChunks(candidate('Bon'), candidate('jour', 'STOP')) },
    events: [ok, msg('Bon'), msg('jour'), ['finished', 'stop']],
  },
  {
    name: 'the last text comes before another finish reason',
    reply: { chunks: sseChunks(candidate('Bon'), candidate('jo', 'MAX_TOKENS'), candidate('late')) },
    events: [ok, msg('Bon'), msg('jo'), ['finished', 'MAX_TOKENS']],
  },
  {
    name: 'an event without candidates ends the answer as an error',
    reply: { chunks: sseChunks(candidate('Bon'), { promptFeedback: { blockReason: 'SAFETY' } }, candidate('late')) },
    events: [ok, msg('Bon'), ['error', 'no candidates']],
  },
  {
    name: 'an error list gives the message of its first element',
    reply: { status: 400, chunks: ['[{"error":{"code":400,"message":"API key not valid."}}]'] },
    events: [['status', 400], ['error', 'API key not valid.']],
  },
  {
    name: 'the key never shows in an error the engine reports or throws',
    reply: { fail: 'failed to call API: http://127.0.0.1:9/v1beta?key=s3cr%2Bt: refused, s3cr+t' },
    events: [],
    failure: 'failed to call API: http://127.0.0.1:9/v1beta?key=***: refused, ***',
  },
  {
    name: 'nor in an error body',
    reply: { status: 400, chunks: ['{"error":{"message":"bad key s3cr+t"}}'] },
    events: [['status', 400], ['error', 'bad key ***']],
  },
];

const generated = (text: string) => JSON.stringify({ is_finished: false, event_type: 'text-generation', text });

const cohereRows: Row[] = [
  {
    name: 'two JSON texts in one chunk are two events; is_finished ends with "stop"',
    reply: {
      chunks: [
        '{"is_finished":false,"event_type":"stream-start"}\n{"is_finished":false,"event_type":"text-generation","text":"Bon"}\n',
        '{"is_finished":false,"event_type":"text-generation","text":"jour"}\n{"is_finished":true,"event_type":"stream-end"}\n',
        '{"is_finished":false,"event_type":"text-generation","text":"late"}',
      ],
    },
    events: [ok, msg('Bon'), msg('jour'), ['finished', 'stop']],
  },
  {
    name: 'a JSON text split over two chunks is delivered once, whole',
    reply: { chunks: ['{"event_type":"text-generation",', '"text":"Bonjour"}'] },
    events: [ok, msg('Bonjour'), ['finished', 'stop']],
  },
  {
    name: 'texts without a line break between them are each delivered',
    reply: { chunks: [`${generated('Bon')}${generated('jour')}`, '{"is_finished":true,"event_type":"stream-end"}'] },
    events: [ok, msg('Bon'), msg('jour'), ['finished', 'stop']],
  },
  {
    name: 'a line that is not JSON ends the answer as an error, not as done',
    reply: { chunks: [`${generated('Bon')}\n`, `not json\n${generated('jour')}\n`, '{"is_finished":true}\n'] },
    events: [ok, msg('Bon'), ['error', expect.stringContaining('JSON') as unknown as string]],
  },
  {
    name: 'a body cut off inside a text ends as an error',
    reply: { chunks: [`${generated('Bon')}\n{"event_type":"text-gen`] },
    events: [ok, msg('Bon'), ['error', expect.stringContaining('JSON') as unknown as string]],
  },
  {
    name: 'a 200 body that is no JSON ends as an error',
    reply: { chunks: ['<html><body>Bad Gateway</body></html>'] },
    events: [ok, ['error', expect.stringContaining('JSON') as unknown as string]],
  },
  {
    name: 'a 401 body of another shape is an unknown error',
    reply: { status: 401, chunks: ['{"message":"invalid api token"}'] },
    events: [['status', 401], ['error', 'Unknown error']],
  },
];

const protocols: { protocol: string; provider: string; settings: Record<string, unknown>; rows: Row[] }[] = [
  { protocol: 'OpenAI chat', provider: 'OpenAI', settings: local, rows: chatRows },
  { protocol: 'OpenAI responses', provider: 'OpenAI', settings: responsesApi, rows: responsesRows },
  {
    protocol: 'OpenAI completions',
    provider: 'Azure',
    settings: { azureAPIURL: 'http://127.0.0.1:9', azureAPIURLPath: '/completions' },
    rows: completionsRows,
  },
  { protocol: 'Claude', provider: 'Claude', settings: {}, rows: claudeRows },
  { protocol: 'Gemini', provider: 'Gemini', settings: { geminiAPIKey: 's3cr+t', geminiAPIModel: 'gemini-2.5-flash' }, rows: geminiRows },
  { protocol: 'Cohere', provider: 'Cohere', settings: {}, rows: cohereRows },
];

describe.each(protocols)('$protocol', ({ provider, settings, rows }) => {
  it.each(rows)('$name', async ({ reply, events, failure }) => {
    const services = installFakeServices(settings);
    services.stream = () => reply;
    const got = await record((r) => makeEngine(provider).sendMessage(r));
    expect(got.events).toEqual(events);
    expect(got.failure?.message).toBe(failure);
  });
});

describe('cancellation', () => {
  it.each(['OpenAI', 'Claude', 'Cohere'])('%s fails with the abort error and calls nothing', async (provider) => {
    installFakeServices(local);
    const controller = new AbortController();
    controller.abort();
    const got = await record((r) => makeEngine(provider).sendMessage(r), { signal: controller.signal });
    expect(got).toEqual({ events: [], failure: { name: 'AbortError', message: expect.any(String) } });
  });
});
