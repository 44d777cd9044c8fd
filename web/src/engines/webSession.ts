// What the web-session engines share: their browser-like headers, the text
// of a refused answer, and writing refreshed tokens back to the settings.

import type { Settings } from '../settings/settingKeys';
import { saveSettings } from '../settings/store';
import { asObject, asString, readJsonBody } from './json';

import { edgeBrowserAgent } from './serviceSites';

export function sessionHeaders(site: string, token: string | undefined, referer: string): Record<string, string> {
  return {
    'Content-Type': 'application/json',
    Authorization: `Bearer ${token ?? ''}`,
    'User-Agent': edgeBrowserAgent,
    Origin: site,
    Referer: referer,
  };
}

// The service's `message`; its status text when the body has none.
export async function refusalText(response: Response): Promise<string> {
  return asString(asObject(await readJsonBody(response)).message) || response.statusText;
}

type TokenKey = 'kimiAccessToken' | 'kimiRefreshToken' | 'chatglmAccessToken';

// Only the token keys are written, so that the defaults a read fills in never
// land in config.json. No "config-updated-event" follows: this page uses the
// tokens at once, other windows when they next reload their settings.
export function saveTokens(tokens: Partial<Pick<Settings, TokenKey>>): Promise<void> {
  return saveSettings(tokens);
}

export const isAbortError = (e: unknown): boolean => asObject(e).name === 'AbortError';
