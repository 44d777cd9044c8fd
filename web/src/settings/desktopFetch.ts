// The fetch for the front end's requests that are not streamed (model lists,
// web-session tokens, language detection, the service-country check): through
// the shell's HTTP plug-in with the user's saved proxy.

import { httpFetch, type HttpFetchInit } from '../shell';
import { getFetchProxy } from './proxy';
import { getSettings } from './store';

export async function desktopFetch(url: string, options: HttpFetchInit = {}): Promise<Response> {
  const settings = await getSettings();
  return httpFetch(url, { ...options, proxy: getFetchProxy(settings.proxy, false) });
}
