import { describe, expect, it } from 'vitest';
import { getFetchProxy, getFetchProxyConfig } from './proxy';
import type { ProxyConfig } from './settingKeys';

const base: ProxyConfig = { enabled: true, protocol: 'HTTPS', server: 'proxy.test', port: '3128', noProxy: 'localhost' };

describe('proxy helpers', () => {
  it.each<[string, ProxyConfig | undefined, boolean, unknown]>([
    ['no setting', undefined, true, undefined],
    ['enabled', base, false, { url: 'https://proxy.test:3128', noProxy: 'localhost' }],
    ['disabled', { ...base, enabled: false }, false, undefined],
    ['disabled but forced', { ...base, enabled: false }, true, { url: 'https://proxy.test:3128', noProxy: 'localhost' }],
    ['enabled absent', { ...base, enabled: undefined }, false, undefined],
    ['no server', { ...base, server: '' }, true, undefined],
    ['no port', { ...base, port: '' }, true, undefined],
    ['no protocol', { ...base, protocol: undefined }, true, undefined],
    [
      'credentials',
      { ...base, basicAuth: { username: 'u', password: 'p' } },
      false,
      { url: 'https://proxy.test:3128', noProxy: 'localhost', basicAuth: { username: 'u', password: 'p' } },
    ],
    [
      'a username without a password',
      { ...base, basicAuth: { username: 'u' } },
      false,
      { url: 'https://proxy.test:3128', noProxy: 'localhost', basicAuth: { username: 'u', password: '' } },
    ],
    ['a password without a username', { ...base, basicAuth: { username: '', password: 'p' } }, false, { url: 'https://proxy.test:3128', noProxy: 'localhost' }],
    ['noProxy as it stands', { ...base, protocol: 'HTTP', noProxy: undefined }, false, { url: 'http://proxy.test:3128', noProxy: undefined }],
  ])('%s', (_name, proxy, force, expected) => {
    expect(getFetchProxyConfig(proxy, force)).toEqual(expected);
  });

  it('uses one configuration for every scheme', () => {
    const c = getFetchProxyConfig(base, false);
    expect(getFetchProxy(base, false)).toEqual({ all: c, http: c, https: c });
    expect(getFetchProxy({ ...base, enabled: false }, false)).toBeUndefined();
  });
});
