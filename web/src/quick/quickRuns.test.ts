import { describe, expect, it, vi } from 'vitest';
import type { SendMessageRequest } from '../engines/engine';
import type { Candidate } from './candidateLines';
import { detectCandidates, EMPTY_CONTEXT, NO_CANDIDATES, NO_TRANSLATE_ACTION, translateCandidate } from './quickRuns';
import { axContext } from './testing/axContext';

const context = (fields: Parameters<typeof axContext>[0]) => axContext({ appName: 'Reader', ...fields });


function detection(ctx: ReturnType<typeof axContext>, stream: (request: SendMessageRequest) => void) {
  const log: string[] = [];
  const sendMessage = vi.fn(async (_provider: string, request: SendMessageRequest) => stream(request));
  const controller = new AbortController();
  const run = detectCandidates(
    { readContext: async () => ctx, historySample: async () => [], sendMessage, now: () => 0 },
    { wide: false, provider: 'OpenAI', targetLanguage: 'de' },
    controller.signal,
    {
      context: () => log.push('context'),
      candidates: (list: Candidate[]) => log.push(`list ${list.map((c) => c.text).join(',')}`),
      translate: (c) => log.push(`translate ${c.text}`),
      end: (message) => log.push(`end ${message}`),
    },
  );
  return { log, sendMessage, run, controller };
}

describe('detection', () => {
  it('translates the first candidate once it is complete while the answer still streams', async () => {
    const { log, sendMessage, run } = detection(context({ paragraphs: ['Ubiquitous is in lieu of rare.'] }), (r) => {
      for (const content of ['1. word :: ubiq', 'uitous :: r', 'are\nphrase :: in lieu', ' of :: formal'])
        r.onMessage({ content, role: 'assistant' });
      r.onFinished('stop');
    });
    await run;
    expect(log).toEqual(['context', 'list ubiquitous', 'translate ubiquitous', 'list ubiquitous,in lieu of', 'end ']);
    const [provider, request] = sendMessage.mock.calls[0];
    expect(provider).toBe('OpenAI');
    expect(request.commandPrompt).toContain('WINDOW_PARAGRAPHS:\nUbiquitous is in lieu of rare.');
    expect(request.rolePrompt).toContain('Target language for translation is de.');
  });

  it('sends nothing for a context with only an application name', async () => {
    const { log, sendMessage, run } = detection(context({}), () => undefined);
    await run;
    expect(sendMessage).not.toHaveBeenCalled();
    expect(log).toEqual(['context', `end ${EMPTY_CONTEXT}`]);
  });

  it.each([
    ['an answer without candidate lines', (r: SendMessageRequest) => (r.onMessage({ content: 'sorry', role: 'a' }), r.onFinished('stop')), NO_CANDIDATES],
    ['an engine error', (r: SendMessageRequest) => r.onError('quota exceeded'), 'quota exceeded'],
    ['a thrown failure', () => { throw new Error('no such provider'); }, 'no such provider'],
  ])('%s ends with its message', async (_name, stream, message) => {
    const { log, run } = detection(context({ hoveredText: 'word' }), stream);
    await run;
    expect(log.at(-1)).toBe(`end ${message}`);
  });

  it('reports nothing once cancelled', async () => {
    let later: SendMessageRequest | undefined;
    const { log, run, controller } = detection(context({ hoveredText: 'word' }), (r) => void (later = r));
    await run;
    controller.abort();
    later!.onMessage({ content: 'word :: a :: b', role: 'a' });
    later!.onError('late');
    expect(log).toEqual(['context']);
  });
});

describe('translation of a candidate', () => {
  const view = () => {
    const seen = { text: '', ends: [] as string[] };
    return { seen, view: { text: (u: (t: string) => string) => (seen.text = u(seen.text)), end: (e: string) => seen.ends.push(e) } };
  };

  it('runs the first translate action from the detected language and collects the answer', async () => {
    const { seen, view: v } = view();
    const translate = vi.fn(async (r) => {
      r.onMessage({ content: 'Hal', role: 'assistant', isWordMode: false });
      r.onMessage({ content: 'lo', role: 'thinking', isWordMode: false });
      r.onMessage({ content: 'Hallo!', role: 'assistant', isFullText: true, isWordMode: false });
      r.onFinish('stop');
    });
    const action = { id: 1, mode: 'translate' } as never;
    await translateCandidate(
      { translateAction: async () => action, detectLanguage: async () => 'en', translate },
      'hello',
      'de',
      new AbortController().signal,
      v,
    );
    expect(translate.mock.calls[0][0]).toMatchObject({ text: 'hello', detectFrom: 'en', detectTo: 'de', mode: 'translate', action });
    expect(seen).toEqual({ text: 'Hallo!', ends: [''] });
  });

  it('says so when there is no translate action', async () => {
    const { seen, view: v } = view();
    const translate = vi.fn();
    await translateCandidate(
      { translateAction: async () => undefined, detectLanguage: async () => 'en', translate },
      'hello',
      'de',
      new AbortController().signal,
      v,
    );
    expect(translate).not.toHaveBeenCalled();
    expect(seen.ends).toEqual([NO_TRANSLATE_ACTION]);
  });
});
