import { describe, expect, it } from 'vitest';
import { doneCaption, finishErrorText, finishKind, runningCaption } from './statusCaptions';

describe('status captions', () => {
  it.each([
    ['translate', 'en', 'fr', 'Translating...', 'Translated'],
    ['translate', 'en', 'en', 'Polishing...', 'Polished'],
    ['polishing', 'en', 'fr', 'Polishing...', 'Polished'],
    ['summarize', 'en', 'en', 'Summarizing...', 'Summarized'],
    ['analyze', 'en', 'fr', 'Analyzing...', 'Analyzed'],
    ['explain-code', 'en', 'fr', 'Explaining...', 'Explained'],
    ['big-bang', 'en', 'fr', 'Writing...', 'Written'],
    [undefined, 'en', 'fr', 'Processing...', 'Processed'],
    ['toString', 'en', 'fr', 'Processing...', 'Processed'],
  ] as const)('mode %s from %s to %s', (mode, source, target, running, done) => {
    expect(runningCaption(mode, source, target)).toBe(running);
    expect(doneCaption(mode, source, target)).toBe(done);
  });

  it.each([
    ['stop', 'normal'],
    ['eos', 'normal'],
    ['end_turn', 'normal'],
    ['length', 'length'],
    ['max_tokens', 'length'],
    ['content_filter', 'failed'],
    ['error', 'failed'],
    ['incomplete', 'failed'],
  ] as const)('finish reason %s is a %s end', (reason, kind) => {
    expect(finishKind(reason)).toBe(kind);
  });

  it('names the previous caption and the reason, except for the content filter', () => {
    expect(finishErrorText('incomplete', 'Translating...')).toBe('Translating... failed, finish_reason: incomplete');
    expect(finishErrorText('content_filter', 'Translating...')).toBe(
      '很抱歉！由于您使用的 LLM 有敏感词限制，很不幸这个请求已经触发了敏感词，请您接受这个结果。',
    );
  });
});
