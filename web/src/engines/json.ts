// Reading the loosely typed JSON that services send.

export type Json = Record<string, unknown>;

export const asObject = (v: unknown): Json => (typeof v === 'object' && v !== null ? (v as Json) : {});

export const asString = (v: unknown): string => (typeof v === 'string' ? v : '');

// A value as text: a text as it is, anything else as its JSON.
export const asText = (v: unknown): string => (typeof v === 'string' ? v : JSON.stringify(v));

export function parseErrorText(e: unknown): string {
  return e instanceof Error && e.message ? e.message : 'Cannot parse response JSON';
}

// The body as JSON; a body that is not JSON counts as absent.
export async function readJsonBody(response: Response): Promise<unknown> {
  const text = await response.text();
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}
