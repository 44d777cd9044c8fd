// The page's cache of finished answers: at most 500, the least recently used
// one leaves first, no expiry. Its key names everything that shapes an
// answer, the retry counter among them, so a retry asks the service again.

import type { CompleteState } from './translationState';

export class LruCache<V> {
  private entries = new Map<string, V>();

  constructor(readonly capacity: number) {}

  get(key: string): V | undefined {
    if (!this.entries.has(key)) return undefined;
    const value = this.entries.get(key) as V;
    this.entries.delete(key);
    this.entries.set(key, value);
    return value;
  }

  set(key: string, value: V): void {
    this.entries.delete(key);
    this.entries.set(key, value);
    if (this.entries.size > this.capacity) this.entries.delete(this.entries.keys().next().value as string);
  }

  delete(key: string): void {
    this.entries.delete(key);
  }

  get size(): number {
    return this.entries.size;
  }
}

export const TRANSLATION_CACHE_SIZE = 500;

// An absent provider or model is an empty value; any other absent value is
// written as the word undefined.
export function translationCacheKey(state: CompleteState, selectedWord: string | undefined, retryCount: number): string {
  const { action } = state;
  const values: unknown[] = [
    state.provider ?? '',
    state.engineModel ?? '',
    action.id,
    action.rolePrompt,
    action.commandPrompt,
    action.outputRenderingFormat,
    state.sourceLang,
    state.targetLang,
    state.text,
    selectedWord,
    retryCount,
  ];
  return 'translate:' + values.map((v) => String(v)).join(':');
}
