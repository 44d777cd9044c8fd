import { describe, expect, it } from 'vitest';
import { redactDeep, redactText } from './redact';

describe('redaction of texts that leave the page', () => {
  it.each([
    [
      'Failed: https://generativelanguage.example/v1beta/models/g:streamGenerateContent?alt=sse&key=AIzaSyA-secret-value-1234567890',
      'Failed: https://generativelanguage.example/v1beta/models/g:streamGenerateContent?[redacted]',
    ],
    ['GET http://127.0.0.1:8080/x?token=abc#frag failed', 'GET http://127.0.0.1:8080/x?[redacted] failed'],
    ['Authorization: Bearer sk-live-abcdef123456', 'Authorization: [redacted]'],
    ['headers {"Authorization":"Bearer abc.def"}', 'headers {"Authorization":"[redacted]"}'],
    ['used Basic dXNlcjpwYXNz for the proxy', 'used Basic [redacted] for the proxy'],
    ['apiKey=hunter2 and x-api-key: s3cr3t', 'apiKey=[redacted] and x-api-key: [redacted]'],
    ['refresh_token="abc" access_token: def', 'refresh_token="[redacted]" access_token: [redacted]'],
    ['the key sk-proj-0123456789abcdef was refused', 'the key [redacted] was refused'],
    ['a jwt eyJhbGciOi.eyJzdWIiOi.c2lnbmF0dXJl here', 'a jwt [redacted] here'],
    ['0123456789abcdef0123456789abcdef0 alone', '[redacted] alone'],
  ])('%s', (text, expected) => {
    expect(redactText(text)).toBe(expected);
  });

  it.each([
    'Cannot read properties of undefined (reading "text")',
    'at render (app://localhost/assets/index-1a2b3c4d.js:12:5)',
    'Request failed with status 429: Too Many Requests',
    'https://example.test/docs/page',
  ])('leaves %s as it is', (text) => {
    expect(redactText(text)).toBe(text);
  });

  it('walks objects and arrays, and drops members named like a secret', () => {
    const value = { message: 'at https://x.test/?key=1', nested: [{ apiKey: 'short' }], count: 3, flag: true };
    expect(redactDeep(value)).toEqual({ message: 'at https://x.test/?[redacted]', nested: [{ apiKey: '[redacted]' }], count: 3, flag: true });
  });

  it('keeps the hexadecimal ids of reports and traces', () => {
    const id = '0123456789abcdef0123456789abcdef';
    const event = { event_id: id, contexts: { trace: { trace_id: id, span_id: '0123456789abcdef' } }, traceId: id, note: id };
    expect(redactDeep(event)).toEqual({ ...event, note: '[redacted]' });
  });

  it('survives a cycle', () => {
    const value: Record<string, unknown> = { message: 'm' };
    value.self = value;
    expect(redactDeep(value).message).toBe('m');
  });
});
