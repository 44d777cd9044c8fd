import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import i18next from 'i18next';
import { toast } from 'sonner';
import type { FakeShell } from '../../tests/support/fakeShell';
import type { HistoryRecord } from '../db';
import { i18nOptions } from '../i18n/setup';
import { translatePerf } from '../perf/perfTrace';
import { getSettings, invalidateDesktopSettingsCache } from '../settings/store';
import { listen } from '../shell';
import type { TranslatedTextChunk } from './lookupMirror';
import { CONTENT_FILTER_ERROR } from './statusCaptions';
import { answers, hangs, historyRecords, resetWorld, service, type Reply } from './testing/fakeTranslator';
import { TranslatorSession } from './translatorSession';

vi.mock('../engines/registry', async (original) => (await import('./testing/fakeTranslator')).engineMock(original));
vi.mock('sonner', async () => (await import('./testing/fakeTranslator')).toastMock());

let shell: FakeShell;
let session: TranslatorSession;
const view = () => session.getSnapshot();
const reasons = () => translatePerf.all().map((s) => s.reason);

// A session whose actions are listed and whose default action (translate
// unless the settings say otherwise) is selected.
async function open(settings: Record<string, unknown> = {}) {
  shell = await resetWorld(settings);
  session = new TranslatorSession();
  session.start();
  await session.setSettings(await getSettings());
  await vi.waitFor(() => expect(view().actions).toHaveLength(5));
  if (settings.defaultTranslateMode === undefined) await vi.waitFor(() => expect(view().selectedAction?.mode).toBe('translate'));
}

// Types a text into the input box and submits it, then waits for the run to end.
async function translateText(text: string) {
  session.setEditorText(text);
  await session.submit();
  await idle();
}

async function idle() {
  await vi.waitFor(() => expect(view().translating).toBe(false));
  await new Promise((r) => setTimeout(r, 0));
}

beforeEach(async () => {
  await i18next.init({ ...i18nOptions, lng: 'en' });
  vi.mocked(toast).mockClear();
});
afterEach(() => session?.stop());

describe('a run', () => {
  it('translates a submitted text, writes the history and ends the trace with the finish reason', async () => {
    await open();
    await translateText('hello world');
    expect(service.requests).toHaveLength(1);
    expect(view()).toMatchObject({
      answer: 'Bonjour',
      caption: 'Translated',
      error: '',
      sourceLang: 'en',
      targetLang: 'fr',
      state: { text: 'hello world', provider: 'OpenAI', engineModel: 'OpenAI-model' },
    });
    const summary = translatePerf.last();
    expect(summary).toMatchObject({ name: 'translate', reason: 'stop' });
    expect(summary.meta).toMatchObject({ mode: 'translate', provider: 'OpenAI', target: 'fr', chars: 11 });
    await vi.waitFor(async () => expect(await historyRecords()).toHaveLength(1));
    expect((await historyRecords())[0]).toMatchObject({
      text: 'hello world',
      translatedText: 'Bonjour',
      sourceLang: 'en',
      targetLang: 'fr',
      actionName: 'Translate',
      actionMode: 'translate',
      provider: 'OpenAI',
      engineModel: 'OpenAI-model',
      wordMode: false,
    });
  });

  it('answers the same text again from the cache, and records it again as a new history item', async () => {
    await open();
    await translateText('hello world');
    await translateText('good night');
    await translateText('hello world');
    expect(service.requests.map((r) => r.commandPrompt.split('\n\n').at(-1))).toEqual(['hello world', 'good night']);
    expect(view()).toMatchObject({ answer: 'Bonjour', caption: 'Translated' });
    expect(reasons()).toEqual(['stop', 'stop', 'cache-hit']);
    await vi.waitFor(async () => expect(await historyRecords()).toHaveLength(3));
    expect((await historyRecords()).map((r) => r.text)).toEqual(['hello world', 'good night', 'hello world']);
  });

  it('asks the service again on Retry and on a Submit that changes nothing', async () => {
    await open();
    await translateText('hello world');
    session.retry();
    await idle();
    await session.submit();
    await idle();
    expect(service.requests).toHaveLength(3);
  });

  it('shows "Polishing..." and then "Polished" for an English text into English', async () => {
    await open({ defaultTargetLanguage: 'en', writingTargetLanguage: 'en' });
    service.reply = hangs;
    session.setEditorText('hello world');
    await session.submit();
    await vi.waitFor(() => expect(service.requests).toHaveLength(1));
    expect(view()).toMatchObject({ caption: 'Polishing...', translating: true, sourceLang: 'en', targetLang: 'en' });
    service.reply = answers('Hello, world.');
    session.retry();
    await idle();
    expect(view().caption).toBe('Polished');
  });

  it('stops on Stop with the caption "Stopped" and ends the trace as aborted', async () => {
    await open();
    service.reply = hangs;
    session.setEditorText('hello world');
    await session.submit();
    await vi.waitFor(() => expect(view().translating).toBe(true));
    session.stopRun();
    await vi.waitFor(() => expect(reasons()).toEqual(['aborted']));
    expect(view()).toMatchObject({ translating: false, caption: 'Stopped', error: '' });
    expect(service.requests[0].signal.aborted).toBe(true);
  });

  it('ends the trace as closed when the request ends without a finish reason', async () => {
    await open();
    service.reply = answers('Bonjour', null);
    await translateText('hello world');
    expect(reasons()).toEqual(['closed']);
    expect(view()).toMatchObject({ answer: 'Bonjour', caption: 'Translating...', translating: false });
  });

  it('lets only the latest run clear the translating flag', async () => {
    await open();
    let release: () => void = () => undefined;
    service.reply = (r) =>
      new Promise<void>((resolve, reject) => {
        r.signal.addEventListener('abort', () => setTimeout(() => reject(new DOMException('x', 'AbortError')), 20));
        release = resolve;
      });
    session.setEditorText('hello world');
    await session.submit();
    await vi.waitFor(() => expect(service.requests).toHaveLength(1));
    session.setEditorText('good night');
    await session.submit();
    await vi.waitFor(() => expect(service.requests).toHaveLength(2));
    await new Promise((r) => setTimeout(r, 50));
    expect(reasons()).toEqual(['superseded']);
    expect(view()).toMatchObject({ translating: true, caption: 'Translating...' });
    release();
    await idle();
    expect(reasons()).toEqual(['superseded', 'closed']);
  });
});

describe('streaming', () => {
  it('shows the first piece at once, batches the later ones and drops what a replaced run still sends', async () => {
    await open();
    const pieces: ((text: string) => void)[] = [];
    service.reply = (r) => {
      pieces.push((content) => r.onMessage({ content, role: 'assistant' }));
      return hangs(r);
    };
    session.setEditorText('hello world');
    await session.submit();
    await vi.waitFor(() => expect(pieces).toHaveLength(1));
    const [first] = pieces;
    first('Bon');
    expect(view().answer).toBe('Bon');
    first('jour');
    first('!');
    expect(view().answer).toBe('Bon');
    await vi.waitFor(() => expect(view().answer).toBe('Bonjour!'), { timeout: 1000, interval: 5 });

    first(' et');
    session.setEditorText('good night');
    await session.submit();
    await vi.waitFor(() => expect(pieces).toHaveLength(2));
    first(' encore');
    await new Promise((r) => setTimeout(r, 200));
    expect(view()).toMatchObject({ answer: '', translating: true });
    pieces[1]('Bonne nuit');
    expect(view().answer).toBe('Bonne nuit');
  });

  it('replaces the whole answer with a full-text message', async () => {
    await open();
    service.reply = (r) => {
      const send = r.onMessage as (m: { content: string; role: string; isFullText?: boolean }) => void;
      send({ content: 'draft', role: 'assistant' });
      send({ content: ' more', role: 'assistant' });
      send({ content: 'Final', role: 'assistant', isFullText: true });
      r.onFinished('stop');
    };
    await translateText('hello world');
    expect(view().answer).toBe('Final');
  });
});

describe('finish rules', () => {
  // Asks for a text, asks for another, and asks for the first again: the
  // third run comes from the cache only if the first answer was cached.
  async function askTwice(first: Reply) {
    service.reply = first;
    await translateText('hello world');
    const afterFirst = { ...view() };
    service.reply = answers('Bonne nuit');
    await translateText('good night');
    service.reply = answers('Fresh');
    await translateText('hello world');
    return { afterFirst, cached: service.requests.length === 2 };
  }

  it.each([
    ['eos', 'Translated', '', true],
    ['end_turn', 'Translated', '', true],
    ['length', 'Translating...', '', true],
    ['max_tokens', 'Translating...', '', true],
    ['content_filter', 'Error', CONTENT_FILTER_ERROR, false],
    ['incomplete', 'Error', 'Translating... failed, finish_reason: incomplete', false],
  ])('a run that ends with %s shows %s and %s, cached: %s', async (reason, caption, error, cached) => {
    await open();
    const result = await askTwice(answers('Bonjour', reason));
    expect(result.afterFirst).toMatchObject({ caption, error, answer: 'Bonjour', translating: false });
    expect(result.cached).toBe(cached);
    expect(reasons()[0]).toBe(reason);
  });

  it('shows "Chars Limited" for a cut-short answer and later answers it at once with the done caption', async () => {
    await open();
    const result = await askTwice(answers('Bonjour', 'length'));
    expect(toast).toHaveBeenCalledWith('The number of characters exceeds the limit', { icon: '😥', duration: 5000 });
    expect(result.cached).toBe(true);
    expect(view()).toMatchObject({ answer: 'Bonjour', caption: 'Translated' });
  });

  it.each<[string, Reply, string]>([
    [
      'an error before a normal end',
      (r) => {
        r.onMessage({ content: 'Bon', role: 'assistant' });
        r.onError('Cannot parse response JSON');
        r.onFinished('stop');
      },
      'Cannot parse response JSON',
    ],
    [
      'an error before an error end',
      (r) => {
        r.onError('The model is overloaded');
        r.onFinished('error');
      },
      'The model is overloaded',
    ],
    [
      'a thrown error after a normal end',
      async (r) => {
        r.onMessage({ content: 'Bon', role: 'assistant' });
        r.onFinished('stop');
        throw new Error('reading the body failed');
      },
      'reading the body failed',
    ],
    [
      'a thrown error alone',
      async () => {
        throw new Error('connection refused');
      },
      'connection refused',
    ],
  ])('never caches a run with %s and keeps its error', async (_, reply, error) => {
    await open();
    const result = await askTwice(reply);
    expect(result.afterFirst).toMatchObject({ caption: 'Error', error, translating: false });
    expect(result.cached).toBe(false);
    expect(view()).toMatchObject({ answer: 'Fresh', caption: 'Translated', error: '' });
  });

  it('flags an authentication failure from the status', async () => {
    await open();
    service.reply = (r) => {
      r.onStatusCode?.(401);
      r.onError('invalid key');
    };
    await translateText('hello world');
    expect(view()).toMatchObject({ authFailure: true, caption: 'Error', error: 'invalid key' });
    expect(reasons()).toEqual(['closed']);
  });
});

describe('inputs', () => {
  it('with the default action "nop" a new text only fills the input box, until Submit', async () => {
    await open({ defaultTranslateMode: 'nop' });
    await session.applyExternalText('hello world');
    await new Promise((r) => setTimeout(r, 20));
    expect(view()).toMatchObject({ editorText: 'hello world', state: { text: 'hello world' } });
    expect(view().selectedAction).toBeUndefined();
    expect(service.requests).toHaveLength(0);
    await session.submit();
    await idle();
    expect(service.requests).toHaveLength(1);
    expect(view()).toMatchObject({ selectedAction: { mode: 'translate' }, answer: 'Bonjour' });
  });

  it('translates a new text that arrives while a chosen action is still being prepared, with that action', async () => {
    await open();
    const summarize = view().actions.find((a) => a.mode === 'summarize')!;
    const choosing = session.selectAction(summarize);
    await session.applyExternalText('hello world');
    await choosing;
    await idle();
    expect(view().state).toMatchObject({ text: 'hello world', action: { id: summarize.id } });
    expect(service.requests.at(-1)?.commandPrompt).toContain('summarize');
  });

  it('selects the default action by id and translates a new text with it', async () => {
    await open({ defaultTranslateMode: 'translate' });
    const summarize = view().actions.find((a) => a.mode === 'summarize')!;
    shell.files['config.json'] = JSON.stringify({ ...JSON.parse(shell.files['config.json']), defaultTranslateMode: String(summarize.id) });
    invalidateDesktopSettingsCache();
    session.stop();
    session = new TranslatorSession();
    session.start();
    await vi.waitFor(() => expect(view().selectedAction?.id).toBe(summarize.id));
    await session.applyExternalText('hello world');
    await idle();
    expect(view()).toMatchObject({ caption: 'Summarized', answer: 'Bonjour' });
  });

  it('shows "No available action" when there is no action at all', async () => {
    await open({ defaultTranslateMode: 'nop' });
    (session as unknown as { view: { actions: unknown[] } }).view.actions = [];
    session.setEditorText('hello world');
    await session.submit();
    expect(toast).toHaveBeenCalledWith('No available action', { icon: '❌', duration: 5000 });
  });

  it('keeps a target the user picked unless the text is in that language', async () => {
    await open();
    session.setEditorText('hello world');
    session.chooseTarget('de');
    await idle();
    expect(view().state).toMatchObject({ targetLang: 'de', text: 'hello world' });
    await session.applyExternalText('bonne nuit les amis');
    await idle();
    expect(view().targetLang).toBe('de');
    await session.applyExternalText('Guten Tag');
    await idle();
    expect(view().targetLang).toBe('de');
  });

  it('empties the state for an image and translates the text read from it like a new text', async () => {
    await open();
    await translateText('hello world');
    session.beginRecognition();
    await idle();
    expect(view().state.text).toBe('');
    await session.applyRecognisedText('good night');
    await idle();
    expect(view()).toMatchObject({ editorText: 'good night', state: { text: 'good night', sourceLang: 'en' }, answer: 'Bonjour' });
    expect(service.requests.map((r) => r.commandPrompt.split('\n\n').at(-1))).toEqual(['hello world', 'good night']);
  });

  it('drops the text read from an image while no action is selected', async () => {
    await open({ defaultTranslateMode: 'nop' });
    session.beginRecognition();
    await session.applyRecognisedText('good night');
    await new Promise((r) => setTimeout(r, 20));
    expect(view()).toMatchObject({ editorText: '', state: { text: '' } });
    expect(service.requests).toHaveLength(0);
  });

  it('re-reads the actions on "refresh-actions"', async () => {
    await open();
    const { actionService } = await import('../db');
    await actionService.create({ name: 'Mine', commandPrompt: 'Rewrite ${text}' });
    expect(view().actions).toHaveLength(5);
    shell.deliver('refresh-actions', null);
    await vi.waitFor(() => expect(view().actions.map((a) => a.name).at(-1)).toBe('Mine'));
  });

  it('keeps the update result and follows "update-status-changed"', async () => {
    shell = await resetWorld();
    const result = { version: '2.0.0', currentVersion: '1.0.0', body: null };
    shell.commands.get_update_result = () => [true, result];
    session = new TranslatorSession();
    session.start();
    await vi.waitFor(() => expect(view().updateResult).toEqual(result));
    shell.deliver('update-status-changed', null);
    expect(view().updateResult).toBeUndefined();
  });
});

describe('back and forward', () => {
  it('goes back through the last 50 translations, showing stored answers without a request', async () => {
    await open();
    service.reply = (r) => answers(`answer ${r.commandPrompt.split('\n\n').at(-1)}`)(r);
    for (let i = 1; i <= 51; i++) await translateText(`text ${i}`);
    expect(service.requests).toHaveLength(51);
    let steps = 0;
    while (view().canBack) {
      session.back();
      steps += 1;
      await idle();
    }
    expect(steps).toBe(49);
    expect(view()).toMatchObject({ editorText: 'text 2', answer: 'answer text 2', caption: '', state: { text: 'text 2' } });
    expect(service.requests).toHaveLength(51);
    session.forward();
    await idle();
    expect(view()).toMatchObject({ editorText: 'text 3', answer: 'answer text 3', canForward: true });
    expect(service.requests).toHaveLength(51);
  });

  it('asks again for an entry that never got its answer', async () => {
    await open();
    service.reply = hangs;
    session.setEditorText('hello world');
    await session.submit();
    await vi.waitFor(() => expect(service.requests).toHaveLength(1));
    service.reply = answers('Bonne nuit');
    await translateText('good night');
    expect(view()).toMatchObject({ canBack: true, canForward: false });
    service.reply = answers('Bonjour');
    session.back();
    await idle();
    expect(service.requests).toHaveLength(3);
    expect(view()).toMatchObject({ editorText: 'hello world', answer: 'Bonjour', caption: 'Translated', canForward: true });
  });
});

describe('history restore', () => {
  const record = (extra: Partial<HistoryRecord>): HistoryRecord => ({
    id: 42,
    text: 'good morning',
    translatedText: 'Bonjour le matin',
    sourceLang: 'en',
    targetLang: 'fr',
    actionMode: 'translate',
    actionName: 'Translate',
    provider: 'Groq',
    engineModel: 'llama',
    wordMode: false,
    tokenCount: 2,
    ...extra,
  });

  it.each([
    ['a known provider', 'Groq', 'Groq'],
    ['a provider that is no longer known', 'Gone', 'OpenAI'],
  ])('shows the record without a request and takes %s', async (_, provider, expected) => {
    await open();
    shell.deliver('history:restore', record({ provider }));
    await idle();
    expect(service.requests).toHaveLength(0);
    expect(view()).toMatchObject({
      editorText: 'good morning',
      answer: 'Bonjour le matin',
      selectedAction: { mode: 'translate' },
      state: { text: 'good morning', provider: expected, engineModel: 'llama' },
    });
    expect(view().canBack).toBe(false);
  });
});

describe('lookup mirror', () => {
  it('sends done false before and during a run and true once it has ended', async () => {
    shell = await resetWorld();
    const chunks: TranslatedTextChunk[] = [];
    await listen<TranslatedTextChunk>('translated-text-chunk', ({ payload }) => chunks.push(payload), { target: 'inline_lookup' });
    session = new TranslatorSession();
    session.start();
    await session.setSettings(await getSettings());
    await vi.waitFor(() => expect(view().selectedAction?.mode).toBe('translate'));
    expect(chunks).toEqual([{ text: '', error: '', done: false }]);
    service.reply = (r) => {
      r.onMessage({ content: 'Bon', role: 'assistant' });
      r.onFinished('stop');
    };
    await translateText('hello world');
    expect(chunks.map((c) => [c.text, c.done])).toEqual([
      ['', false],
      ['', false],
      ['Bon', false],
      ['Bon', true],
    ]);
  });
});

describe('vocabulary hooks', () => {
  it.each([
    ['stop', true],
    ['eos', true],
    ['length', false],
    ['content_filter', false],
  ])('tells the vocabulary of an end with %s with the whole answer: %s', async (reason, told) => {
    await open();
    const ends: unknown[] = [];
    session.onNormalEnd((end) => ends.push(end));
    service.reply = answers('apple\n苹果', reason);
    await translateText('apple\n');
    expect(ends).toEqual(told ? [{ editorText: 'apple\n', answer: 'apple\n苹果', wordMode: true }] : []);
  });

  it('tells it also of an answer from the cache', async () => {
    await open();
    await translateText('hello world');
    await translateText('good night');
    const ends: unknown[] = [];
    session.onNormalEnd((end) => ends.push(end));
    await translateText('hello world');
    expect(service.requests).toHaveLength(2);
    expect(ends).toEqual([{ editorText: 'hello world', answer: 'Bonjour', wordMode: false }]);
  });

  it('hides the tools at a run start, and drops the article words for a selected word or a new text', async () => {
    await open();
    session.toggleVocabularyTools();
    expect(view().vocabularyTools).toBe(true);
    await translateText('hello world');
    expect(view().vocabularyTools).toBe(false);

    await session.insertArticle('An apple by the river.', ['apple', 'river']);
    await idle();
    expect(view()).toMatchObject({ editorText: 'An apple by the river.', highlightWords: ['apple', 'river'], selectedWord: '' });
    expect(view().selectedAction?.mode).toBe('translate');
    expect(service.requests.at(-1)?.commandPrompt).toContain('An apple by the river.');
    session.selectWord('apple');
    expect(view().highlightWords).toEqual([]);

    await session.insertArticle('An apple.', ['apple']);
    await session.applyExternalText('something new');
    expect(view().highlightWords).toEqual([]);
  });
});
