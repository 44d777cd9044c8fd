// What a caller hands to `translate`: the text, its languages, the action,
// a few flags and the callbacks the answer reports through.

import type { EngineMessage } from '../engines/engine';
import type { Action } from './builtinActions';

// An engine's message with the flag of the single-word dictionary mode.
export interface TranslatedMessage extends EngineMessage {
  isFullText?: boolean;
  isWordMode: boolean;
}

export interface TranslationRequest {
  text: string;
  // "big-bang" writes the word article; any other value lets the action decide.
  mode?: string;
  // Required unless `mode` is "big-bang", as are the two codes.
  action?: Action;
  detectFrom?: string;
  detectTo?: string;
  selectedWord?: string;
  writing?: boolean;
  articlePrompt?: string;
  signal?: AbortSignal;
  onMessage?: (message: TranslatedMessage) => void;
  onFinish?: (reason: string) => void;
  onError?: (error: string) => void;
  onStatusCode?: (status: number) => void;
}

export const isBigBang = (request: Pick<TranslationRequest, 'mode'>) => request.mode === 'big-bang';
