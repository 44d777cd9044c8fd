// The status caption of a run, by the action's mode, and what a finish reason
// makes of the caption and the error text.

const captions: Record<string, readonly [running: string, done: string]> = {
  translate: ['Translating...', 'Translated'],
  polishing: ['Polishing...', 'Polished'],
  summarize: ['Summarizing...', 'Summarized'],
  analyze: ['Analyzing...', 'Analyzed'],
  'explain-code': ['Explaining...', 'Explained'],
  'big-bang': ['Writing...', 'Written'],
};
const userDefined = ['Processing...', 'Processed'] as const;

export const STOPPED_CAPTION = 'Stopped';
export const ERROR_CAPTION = 'Error';

// A translation into the source's own language polishes it.
function captionPair(mode: string | undefined, source: string, target: string) {
  if (mode === 'translate' && source === target) return captions.polishing;
  return (mode !== undefined && Object.hasOwn(captions, mode) ? captions[mode] : undefined) ?? userDefined;
}

export const runningCaption = (mode: string | undefined, source: string, target: string) =>
  captionPair(mode, source, target)[0];

export const doneCaption = (mode: string | undefined, source: string, target: string) =>
  captionPair(mode, source, target)[1];

export const CONTENT_FILTER_ERROR =
  '很抱歉！由于您使用的 LLM 有敏感词限制，很不幸这个请求已经触发了敏感词，请您接受这个结果。';

const normalEnds = new Set(['stop', 'eos', 'end_turn']);
const lengthEnds = new Set(['length', 'max_tokens']);

export type FinishKind = 'normal' | 'length' | 'failed';

export function finishKind(reason: string): FinishKind {
  if (normalEnds.has(reason)) return 'normal';
  if (lengthEnds.has(reason)) return 'length';
  return 'failed';
}

// The error text of a run that ended with a reason of neither kind.
export function finishErrorText(reason: string, previousCaption: string): string {
  if (reason === 'content_filter') return CONTENT_FILTER_ERROR;
  return `${previousCaption} failed, finish_reason: ${reason}`;
}
