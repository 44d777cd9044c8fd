// Joining a base address with path pieces, the way every engine builds its
// request addresses, and appending a percent-encoded query.

export function joinUrl(...parts: string[]): string {
  return parts
    .filter((p) => p !== '')
    .map((p) => p.replace(/^\//, '').replace(/\/$/, ''))
    .join('/');
}

export function withQuery(url: string, pairs: [string, string][]): string {
  const query = pairs.map(([k, v]) => `${encodeURIComponent(k)}=${encodeURIComponent(v)}`).join('&');
  return `${url}?${query}`;
}
