// The quick translator's two kinds of run. A detection reads the screen
// context and the user's lookups, asks the configured service for candidate
// spans and reports each new candidate list as the answer streams in,
// starting the translation of the first candidate as soon as it is complete.
// A translation runs the first translate action on one candidate. Both stop
// reporting the moment their signal is aborted.

import type { AxContext } from '../bindings';
import type { EngineMessage, SendMessageRequest } from '../engines/engine';
import type { Action } from '../prompts';
import type { TranslationRequest } from '../prompts/translationRequest';
import { type Candidate, parseCandidates } from './candidateLines';
import {
  buildCandidatePrompt,
  buildLookupFingerprint,
  buildScreenContext,
  hasReadableText,
  type HistorySample,
} from './candidatePrompt';

export const EMPTY_CONTEXT = 'Unable to read text from the foreground app.';
export const NO_CANDIDATES = 'Could not extract candidates from the screen text.';
export const NO_TRANSLATE_ACTION = 'No translate action found.';

export interface DetectionDeps {
  readContext(wide: boolean): Promise<AxContext>;
  historySample(): Promise<HistorySample[]>;
  sendMessage(provider: string, request: SendMessageRequest): Promise<void>;
  now(): number;
}

export interface DetectionView {
  context(context: AxContext): void;
  candidates(list: Candidate[]): void;
  translate(candidate: Candidate): void;
  // Ends the detection, with a message for the candidate row (empty for none).
  end(message: string): void;
}

export interface DetectionOptions {
  wide: boolean;
  provider: string;
  targetLanguage: string;
}

const messageOf = (e: unknown) => (e instanceof Error ? e.message : String(e));

// Appends a message to the collected answer, or replaces it with a full text.
export function collect(answer: string, message: EngineMessage & { isFullText?: boolean }): string {
  return message.isFullText ? message.content : answer + message.content;
}

export async function detectCandidates(
  deps: DetectionDeps,
  options: DetectionOptions,
  signal: AbortSignal,
  view: DetectionView,
): Promise<void> {
  try {
    const [context, samples] = await Promise.all([deps.readContext(options.wide), deps.historySample()]);
    if (signal.aborted) return;
    view.context(context);
    if (!hasReadableText(context)) return view.end(EMPTY_CONTEXT);
    const prompts = buildCandidatePrompt(
      buildScreenContext(context),
      buildLookupFingerprint(samples, deps.now()),
      options.targetLanguage,
    );
    let answer = '';
    let shown = 0;
    let translating = false;
    await deps.sendMessage(options.provider, {
      signal,
      ...prompts,
      onMessage: (message) => {
        if (signal.aborted) return;
        answer = collect(answer, message);
        const list = parseCandidates(answer);
        if (list.length === shown) return;
        shown = list.length;
        view.candidates(list);
        if (list.length > 0 && !translating) {
          translating = true;
          view.translate(list[0]);
        }
      },
      onError: (error) => {
        if (!signal.aborted) view.end(error);
      },
      onFinished: () => {
        if (!signal.aborted) view.end(parseCandidates(answer).length > 0 ? '' : NO_CANDIDATES);
      },
    });
  } catch (e) {
    if (!signal.aborted) view.end(messageOf(e));
  }
}

export interface TranslationDeps {
  translateAction(): Promise<Action | undefined>;
  detectLanguage(text: string): Promise<string>;
  translate(request: TranslationRequest): Promise<void>;
}

export interface TranslationView {
  text(update: (translation: string) => string): void;
  // Ends the translation, with an error (empty for none).
  end(error: string): void;
}

export async function translateCandidate(
  deps: TranslationDeps,
  text: string,
  targetLanguage: string,
  signal: AbortSignal,
  view: TranslationView,
): Promise<void> {
  try {
    const action = await deps.translateAction();
    if (signal.aborted) return;
    if (!action) return view.end(NO_TRANSLATE_ACTION);
    const source = await deps.detectLanguage(text);
    if (signal.aborted) return;
    await deps.translate({
      text,
      detectFrom: source,
      detectTo: targetLanguage,
      mode: 'translate',
      action,
      signal,
      onMessage: (message) => {
        if (!signal.aborted) view.text((translation) => collect(translation, message));
      },
      onError: (error) => {
        if (!signal.aborted) view.end(error);
      },
      onFinish: () => {
        if (!signal.aborted) view.end('');
      },
    });
  } catch (e) {
    if (!signal.aborted) view.end(messageOf(e));
  }
}
