import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { fixedBases, webSites } from './engines/serviceSites';
import { detectorAddresses } from './lang/webDetectors';

// The native HTTP plug-in refuses any address outside its scope: every fixed
// address the pages request must lie under a base that the scope grants,
// either by its own address or by a name of the endpoints file.
describe('fixed service addresses', () => {
  const app = resolve(import.meta.dirname, '../../app');
  const scope = JSON.parse(readFileSync(resolve(app, 'capabilities.json'), 'utf8')).scopes.http;
  const { addresses } = JSON.parse(readFileSync(resolve(app, 'endpoints.json'), 'utf8'));
  const bases: URL[] = scope.allow
    .map((e: { url?: string; endpoint?: string }) => e.url ?? (e.endpoint ? addresses[e.endpoint] : undefined))
    .filter(Boolean)
    .map((address: string) => new URL(address));
  const under = (address: URL, base: URL) =>
    address.origin === base.origin && (address.pathname + '/').startsWith(base.pathname.replace(/\/?$/, '/'));

  it.each(Object.entries({ ...detectorAddresses, ...fixedBases, ...webSites }))('%s is within the HTTP scope', (_, address) => {
    expect(bases.some((base) => under(new URL(address), base))).toBe(true);
  });

  it('are the addresses of the endpoints file', () => {
    for (const address of [...Object.values(detectorAddresses), ...Object.values(fixedBases), ...Object.values(webSites)]) {
      expect(Object.values(addresses)).toContain(address);
    }
  });
});
