// The proxy test: the geo-IP document fetched through the proxy as the form
// holds it (tested even while the proxy is off). Its failure text never
// carries the proxy's user name or password.

import { serviceAddresses } from '../../serviceAddresses';
import { discardBody, httpFetch } from '../../shell';
import { getFetchProxy } from '../proxy';
import type { ProxyConfig } from '../settingKeys';
import { errorText } from '../useSaving';

export interface ProxyTestResult {
  ip: string;
  country: string;
  countryCode: string;
  city: string;
  org: string;
  ms: number;
}

export function withoutCredentials(text: string, proxy: ProxyConfig | undefined): string {
  let out = text;
  for (const secret of [proxy?.basicAuth?.password, proxy?.basicAuth?.username]) {
    if (secret) out = out.replaceAll(secret, '***').replaceAll(encodeURIComponent(secret), '***');
  }
  return out;
}

// The country's flag: each letter of its code as a regional-indicator symbol.
export const flag = (code: string) =>
  String.fromCodePoint(...[...code.toUpperCase()].map((c) => c.codePointAt(0)! + 127397));

const text = (v: unknown) => (typeof v === 'string' || typeof v === 'number' ? String(v) : '');

export async function testProxy(proxy: ProxyConfig | undefined): Promise<ProxyTestResult> {
  const start = Date.now();
  try {
    const response = await httpFetch(serviceAddresses.geoIp, {
      method: 'GET',
      proxy: getFetchProxy(proxy, true),
      connectTimeout: 10000,
    });
    if (!response.ok) {
      await discardBody(response);
      throw new Error(`HTTP ${response.status} ${response.statusText}`.trim());
    }
    const body = (await response.json()) as Record<string, unknown>;
    return {
      ip: text(body.ip),
      country: text(body.country),
      countryCode: text(body.country_code),
      city: text(body.city),
      org: text(body.asn_organization),
      ms: Date.now() - start,
    };
  } catch (e) {
    throw new Error(withoutCredentials(errorText(e), proxy));
  }
}
