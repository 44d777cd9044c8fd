// Which listed model the selector picks by itself, and which it offers for a
// typed text.

import type { ModelEntry } from '../../engines/engine';

export function autoChosenModel(provider: string, models: readonly ModelEntry[]): string | undefined {
  if (provider === 'OpenAI' && models.some((m) => m.id === 'gpt-5-nano')) return 'gpt-5-nano';
  return (models.find((m) => m.id !== '__custom__') ?? models[0])?.id;
}

// Options whose id or name holds the text, ignoring case; all of them when none does.
export function filterModels(models: readonly ModelEntry[], text: string): readonly ModelEntry[] {
  const needle = text.toLowerCase();
  const hits = models.filter((m) => m.id.toLowerCase().includes(needle) || (m.name ?? '').toLowerCase().includes(needle));
  return hits.length > 0 ? hits : models;
}
