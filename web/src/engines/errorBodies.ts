// The texts of error bodies: what a service answered with a status other than
// 200 (the parsed JSON, or the raw text when it is not JSON), turned into the
// one line the user sees. The services differ in where they put the message.

import { asText } from './json';

export interface ErrorBodyShape {
  // An object's non-empty `detail` is the text (the OpenAI-compatible servers).
  detail?: boolean;
  // A list whose first element carries `error.message` (the Gemini service).
  firstElement?: boolean;
  // An object's own `message` comes before its `error` (the ChatGLM service).
  ownMessage?: boolean;
}

type Shaped = Record<string, unknown>;

const isObject = (v: unknown): v is Shaped => typeof v === 'object' && v !== null;
const present = (v: unknown) => v !== undefined && v !== null && v !== '';

export function errorMessage(error: unknown): string | undefined {
  if (error instanceof Error) return error.message;
  if (isObject(error) && present(error.message)) return asText(error.message);
  return undefined;
}

export function errorBodyText(body: unknown, shape: ErrorBodyShape = {}): string {
  if (body instanceof Error) return body.message;
  if (typeof body === 'string') return body;
  if (!isObject(body)) return 'Unknown error';
  if (shape.firstElement && Array.isArray(body)) {
    const first = errorMessage(isObject(body[0]) ? body[0].error : undefined);
    if (first !== undefined) return first;
  }
  if (shape.detail && present(body.detail)) return asText(body.detail);
  if (shape.ownMessage && present(body.message)) return asText(body.message);
  return errorMessage(body.error) ?? 'Unknown error';
}
