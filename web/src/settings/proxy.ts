// The HTTP plug-in's proxy option, built from the user's proxy setting.

import type { HttpProxyOption } from '../shell';
import type { ProxyConfig } from './settingKeys';

export type FetchProxyConfig = HttpProxyOption;

export interface FetchProxy {
  all: FetchProxyConfig;
  http: FetchProxyConfig;
  https: FetchProxyConfig;
}

// Nothing when there is no usable proxy: no setting, not enabled (unless
// forced), or no protocol, server or port. A username-less proxy sends no
// credentials, whatever password it holds.
export function getFetchProxyConfig(proxy: ProxyConfig | undefined, force: boolean): FetchProxyConfig | undefined {
  if (!proxy) return undefined;
  if (!force && proxy.enabled !== true) return undefined;
  if (!proxy.protocol || !proxy.server || !proxy.port) return undefined;
  const config: FetchProxyConfig = {
    url: `${proxy.protocol.toLowerCase()}://${proxy.server}:${proxy.port}`,
    noProxy: proxy.noProxy,
  };
  const username = proxy.basicAuth?.username;
  if (username) config.basicAuth = { username, password: proxy.basicAuth?.password ?? '' };
  return config;
}

export function getFetchProxy(proxy: ProxyConfig | undefined, force: boolean): FetchProxy | undefined {
  const c = getFetchProxyConfig(proxy, force);
  return c && { all: c, http: c, https: c };
}
