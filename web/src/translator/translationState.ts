// The translation state: the record whose every change starts a run. Two
// states are compared by value, so re-applying the same text, languages and
// action changes nothing.

import type { Action } from '../prompts';

export interface TranslationState {
  sourceLang?: string;
  targetLang?: string;
  text?: string;
  action?: Action;
  provider?: string;
  engineModel?: string;
}

export interface CompleteState extends TranslationState {
  sourceLang: string;
  targetLang: string;
  text: string;
  action: Action;
}

export function isComplete(state: TranslationState): state is CompleteState {
  return Boolean(state.text && state.sourceLang && state.targetLang && state.action);
}

// Records from the browser database and from the settings are plain JSON, so
// their JSON texts compare them by value.
export function sameValue(a: unknown, b: unknown): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}
