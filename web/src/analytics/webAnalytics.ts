// Page statistics, sent by our own code as one plain request per page load in
// the web-analytics service's collection protocol: no script of the service
// is loaded into a page, which holds the bridge to the native side. The page
// is named by its window label; its address goes without query or fragment.

const clientIdKey = 'web-analytics:client-id';

// The visitor's id, kept in local storage as the service's own script keeps
// it in a cookie, so that the windows of one installation count as one.
function clientId(): string {
  let id = localStorage.getItem(clientIdKey);
  if (!id) {
    id = `${Math.floor(Math.random() * 2 ** 31)}.${Math.floor(Date.now() / 1000)}`;
    localStorage.setItem(clientIdKey, id);
  }
  return id;
}

export function pageViewAddress(address: string, measurementId: string, page: string): string {
  const url = new URL(address);
  const params = {
    v: '2',
    tid: measurementId,
    cid: clientId(),
    sid: String(Math.floor(Date.now() / 1000)),
    en: 'page_view',
    dl: `${location.origin}${location.pathname}`,
    dt: page,
    ul: navigator.language.toLowerCase(),
    sr: `${screen.width}x${screen.height}`,
  };
  for (const [name, value] of Object.entries(params)) url.searchParams.set(name, value);
  return url.href;
}

export function sendPageView(address: string, measurementId: string, page: string): Promise<void> {
  return fetch(pageViewAddress(address, measurementId, page), {
    method: 'POST',
    mode: 'no-cors',
    credentials: 'omit',
    keepalive: true,
  }).then(() => undefined);
}
