// The exact requests every provider sends: address, headers and JSON body,
// by settings, model and thinking.

import { beforeEach, describe, expect, it, vi } from 'vitest';
import { requestTable } from './testing/requestRows';
import { installFakeServices, record, type FakeServices } from './testing/fakeServices';
import { makeEngine } from './registry';

let services: FakeServices;

beforeEach(() => {
  vi.restoreAllMocks();
});

async function sent(provider: string, settings: Record<string, unknown>, extra = {}) {
  services = installFakeServices(settings);
  const result = await record((r) => makeEngine(provider).sendMessage(r), extra);
  expect(result.failure).toBeUndefined();
  expect(services.streams).toHaveLength(1);
  const { url, method, headers, json } = services.streams[0];
  return { url, method, headers, json };
}

describe.each(requestTable)('$provider', ({ provider, rows }) => {
  it.each(rows)('$name', async ({ settings, request, url, headers, body }) => {
    const got = await sent(provider, settings, request);
    expect(got.url).toBe(url);
    expect(got.method).toBe('POST');
    if (headers) expect(got.headers).toEqual(headers);
    expect(got.json).toEqual(body);
  });
});

describe('key choice', () => {
  it('takes one trimmed key of the list at random for each request', async () => {
    const picks = [0, 0.5, 0.99];
    const seen: string[] = [];
    for (const p of picks) {
      vi.spyOn(Math, 'random').mockReturnValue(p);
      const got = await sent('OpenAI', { apiKeys: ' k1 , k2,k3 ', apiURL: 'http://127.0.0.1:9' });
      seen.push(got.headers!.Authorization);
    }
    expect(seen).toEqual(['Bearer k1', 'Bearer k2', 'Bearer k3']);
  });

  it('sends "Bearer " alone when there is no key', async () => {
    const got = await sent('OpenAI', { apiURL: 'http://127.0.0.1:9' });
    expect(got.headers!.Authorization).toBe('Bearer ');
  });

  it('sends an Azure key of its list in "api-key", never in Authorization', async () => {
    vi.spyOn(Math, 'random').mockReturnValue(0.6);
    const got = await sent('Azure', { azureAPIKeys: 'a1, a2', azureAPIURL: 'https://r.openai.azure.com' });
    expect(got.headers).toEqual({ 'Content-Type': 'application/json', 'api-key': 'a2' });
  });
});
