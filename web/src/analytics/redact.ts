// What leaves a page for analytics or error reporting never carries a secret:
// a URL's query and fragment (the Gemini key travels as "?key="), bearer and
// basic credentials, "key=value" pairs named like a key, token or password,
// and texts shaped like API keys or signed tokens are replaced by a marker.

export const REDACTED = '[redacted]';

const rules: [RegExp, string][] = [
  // A URL's query and fragment, up to white space or a quote.
  [/\b([a-z][a-z0-9+.-]*:\/\/[^\s?#"'<>`]*)[?#][^\s"'<>`]*/gi, `$1?${REDACTED}`],
  [
    /\b([\w-]*(?:key|token|secret|password|passwd|authorization)[\w-]*)(["']?\s*[:=]\s*["']?)(?:(?:Bearer|Basic)\s+)?[^\s"'&,;)}\]]+/gi,
    `$1$2${REDACTED}`,
  ],
  [/\b(Bearer|Basic)\s+[A-Za-z0-9._~+/=-]+/gi, `$1 ${REDACTED}`],

  // Shapes of API keys and signed tokens that turn up without a name.
  [/\bsk-[A-Za-z0-9_-]{8,}/g, REDACTED],
  [/\bAIza[0-9A-Za-z_-]{20,}/g, REDACTED],
  [/\beyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]+)?/g, REDACTED],
  // Any other long run of key characters: hashes of the page's own chunks are 8 digits.
  [/\b[A-Za-z0-9_-]{32,}\b/g, REDACTED],
];

export function redactText(text: string): string {
  return rules.reduce((out, [pattern, replacement]) => out.replace(pattern, replacement), text);
}

const secretName = /key|token|secret|password|passwd|authorization|cookie/i;
// The ids of error reports and traces are long hexadecimal runs that must stay.
const idName = /(?:^|_)id$|Id$/;
const hexId = /^[0-9a-f-]+$/i;

// Every text inside a JSON-like value; the value of a member named like a
// secret goes whole, a hexadecimal id stays. Names and other values are kept.
export function redactDeep<T>(value: T, seen = new WeakSet<object>()): T {
  if (typeof value === 'string') return redactText(value) as T;
  if (typeof value !== 'object' || value === null || seen.has(value)) return value;
  seen.add(value);
  if (Array.isArray(value)) return value.map((v) => redactDeep(v, seen)) as T;
  if (Object.getPrototypeOf(value) !== Object.prototype) return value;
  return Object.fromEntries(
    Object.entries(value).map(([k, v]) => {
      if (typeof v !== 'string') return [k, redactDeep(v, seen)];
      if (secretName.test(k)) return [k, REDACTED];
      return [k, idName.test(k) && hexId.test(v) ? v : redactText(v)];
    }),
  ) as T;
}
