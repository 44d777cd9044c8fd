// Reading the model lists that services answer, and the texts of a failed
// listing, which the settings window shows as they are.

import type { ModelEntry } from './engine';
import { errorMessage } from './errorBodies';
import { asObject } from './json';

export function listAt(body: unknown, key: string): unknown[] | undefined {
  const value = asObject(body)[key];
  return Array.isArray(value) ? value : undefined;
}

export type Listed = Record<string, unknown> & { id: string };

// The elements that name a model by a text `id`.
export function withIds(list: unknown[]): Listed[] {
  return list.filter((m): m is Listed => typeof m === 'object' && m !== null && typeof (m as Listed).id === 'string');
}

export const asEntries = (models: Listed[]): ModelEntry[] => models.map((m) => ({ id: m.id, name: m.id }));

// An answer without its list of models: the service's own message when it gave one.
export function missingListError(response: Response, body: unknown): Error {
  const given = errorMessage(asObject(body).error);
  return new Error(`Failed to list models: ${given ?? `${response.status} ${response.statusText}`.trim()}`);
}

// The texts of a status other than 200, which differ by one word between two
// families of services: whether 403 reads "Invalid API Key" or "Invalid API key".
export function listingStatusError(response: Response, forbidden: 'Invalid API Key' | 'Invalid API key'): Error {
  const texts: Record<number, string> = { 401: 'Invalid API key', 403: forbidden, 404: 'Invalid API URL' };
  return new Error(texts[response.status] ?? `Failed to list models: ${response.statusText}`);
}
