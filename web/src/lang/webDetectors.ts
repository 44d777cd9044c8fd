// The three web language detectors, each asked through the desktop HTTP fetch
// (the shell's HTTP plug-in with the user's proxy). A detector answers a code,
// or nothing when the service gives no usable one; it throws when the request
// or its answer fails outright. The addresses come from app/endpoints.json,
// where the HTTP scope of app/capabilities.json finds them too.

import { desktopFetch } from '../settings/desktopFetch';
import { serviceAddresses } from '../serviceAddresses';
import { discardBody } from '../shell';

export const detectorAddresses = {
  baidu: serviceAddresses.baiduDetect,
  google: serviceAddresses.googleDetect,
  bingToken: serviceAddresses.bingAuth,
  bingDetect: serviceAddresses.bingDetect,
};

const baiduCodes: Record<string, string> = {
  zh: 'zh-Hans', cht: 'zh-Hant', en: 'en', jp: 'ja', kor: 'ko', fra: 'fr', spa: 'es', ru: 'ru', de: 'de',
  it: 'it', tr: 'tr', pt: 'pt', vie: 'vi', id: 'id', th: 'th', ar: 'ar', hi: 'hi', per: 'fa',
};

const googleCodes: Record<string, string> = {
  'zh-CN': 'zh-Hans',
  'zh-TW': 'zh-Hant',
  ...Object.fromEntries(
    ['ja', 'en', 'ko', 'fr', 'es', 'ru', 'de', 'it', 'tr', 'pt', 'vi', 'id', 'th', 'ar', 'hi', 'mn', 'fa'].map((c) => [c, c]),
  ),
};

const mapped = (table: Record<string, string>, value: unknown) =>
  typeof value === 'string' && Object.hasOwn(table, value) ? table[value] : undefined;

async function jsonOf(response: Response): Promise<unknown> {
  return response.ok ? response.json() : undefined;
}

async function detectWithBaidu(text: string): Promise<string | undefined> {
  const query = new URLSearchParams({ query: text });
  const answer = await jsonOf(await desktopFetch(`${detectorAddresses.baidu}?${query}`, { method: 'POST' }));
  return mapped(baiduCodes, (answer as { lan?: unknown } | undefined)?.lan);
}

const googleQuery = [
  ...['at', 'bd', 'ex', 'ld', 'md', 'qca', 'rw', 'rm', 'ss', 't'].map((v) => ['dt', v]),
  ['client', 'gtx'], ['sl', 'auto'], ['tl', 'zh-CN'], ['hl', 'zh-CN'], ['ie', 'UTF-8'], ['oe', 'UTF-8'],
  ['otf', '1'], ['ssel', '0'], ['tsel', '0'], ['kc', '7'],
];

async function detectWithGoogle(text: string): Promise<string | undefined> {
  // Percent-encoding, not form encoding: a blank travels as "%20".
  const query = [...googleQuery, ['q', text]].map(([k, v]) => `${k}=${encodeURIComponent(v)}`).join('&');
  const response = await desktopFetch(`${detectorAddresses.google}?${query}`, {
    method: 'GET',
    headers: { 'content-type': 'application/json' },
  });
  const answer = await jsonOf(response);
  return mapped(googleCodes, Array.isArray(answer) ? answer[2] : undefined);
}

const browserAgent =
  'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/113.0.0.0 Safari/537.36 Edg/113.0.1774.42';

const bingHeaders = (token: string) => ({
  accept: '*/*',
  'accept-language': 'zh-TW,zh;q=0.9,ja;q=0.8,zh-CN;q=0.7,en-US;q=0.6,en;q=0.5',
  authorization: `Bearer ${token}`,
  'cache-control': 'no-cache',
  'content-type': 'application/json',
  pragma: 'no-cache',
  'sec-ch-ua': '"Microsoft Edge";v="113", "Chromium";v="113", "Not-A.Brand";v="24"',
  'sec-ch-ua-mobile': '?0',
  'sec-ch-ua-platform': '"Windows"',
  'sec-fetch-dest': 'empty',
  'sec-fetch-mode': 'cors',
  'sec-fetch-site': 'cross-site',
  Referer: 'https://www.bing.com/translator',
  'Referrer-Policy': 'strict-origin-when-cross-origin',
  'User-Agent': browserAgent,
});

// Bing's code is passed on as it comes, even one outside the language table.
async function detectWithBing(text: string): Promise<string | undefined> {
  const tokenResponse = await desktopFetch(detectorAddresses.bingToken, {
    method: 'GET',
    headers: { 'User-Agent': browserAgent },
  });
  if (!tokenResponse.ok) {
    await discardBody(tokenResponse);
    return undefined;
  }
  const token = await tokenResponse.text();
  const response = await desktopFetch(`${detectorAddresses.bingDetect}?api-version=3.0`, {
    method: 'POST',
    headers: bingHeaders(token),
    body: JSON.stringify([{ Text: text }]),
  });
  const answer = await jsonOf(response);
  const language = Array.isArray(answer) ? (answer[0] as { language?: unknown } | undefined)?.language : undefined;
  return typeof language === 'string' ? language : undefined;
}

export const webDetectors: Record<string, (text: string) => Promise<string | undefined>> = {
  baidu: detectWithBaidu,
  google: detectWithGoogle,
  bing: detectWithBing,
};
