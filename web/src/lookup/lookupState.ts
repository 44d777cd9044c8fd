// What the lookup popup shows: the translator window's mirrored answer for the
// last new text. A repeated or empty text keeps the finished result; each
// chunk carries the whole answer so far, and only a chunk marked done ends
// the loading state.

import type { TranslatedTextChunk } from '../translator/lookupMirror';

export interface LookupState {
  text: string;
  loading: boolean;
  error: string;
  lastSource: string;
}

export const initialLookupState: LookupState = { text: '', loading: false, error: '', lastSource: '' };

export function withNewSource(state: LookupState, source: string): LookupState {
  if (!source || source === state.lastSource) return state;
  return { text: '', error: '', loading: true, lastSource: source };
}

export function withChunk(state: LookupState, chunk: Partial<TranslatedTextChunk>): LookupState {
  return {
    ...state,
    text: chunk.text ?? '',
    error: chunk.error ?? '',
    loading: chunk.done ? false : state.loading,
  };
}
