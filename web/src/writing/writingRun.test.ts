import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import type { TranslationRequest } from '../prompts';
import { invoke } from '../shell';
import { WritingQueue } from './writingQueue';
import { runWriting } from './writingRun';

// The answer of the language-model service, played by each test.
let answer: (request: TranslationRequest) => Promise<void>;
vi.mock('../prompts', () => ({ translate: (request: TranslationRequest) => answer(request) }));
vi.mock('../lang', () => ({
  detectLanguage: async () => 'de',
  toKnownLangCode: (code: string) => (code === 'zz' ? 'en' : code),
}));

interface Deferred {
  promise: Promise<unknown>;
  resolve(): void;
  reject(reason: unknown): void;
}

function deferred(): Deferred {
  let resolve!: () => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<unknown>((res, rej) => {
    resolve = () => res(null);
    reject = rej;
  });
  return { promise, resolve, reject };
}

let shell: FakeShell;
let queue: WritingQueue;
// The native side's view: every command as it arrived, and the writes that are still typing.
let log: string[];
let typing: Deferred[];
let typingAtOnce: number;
let indicator: Deferred;

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  (globalThis as Record<string, unknown>).window = globalThis;
  shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'translator' });
  log = [];
  typing = [];
  typingAtOnce = 0;
  indicator = deferred();
  indicator.resolve();
  let busy = 0;
  shell.commands.write_to_input = async (args) => {
    log.push(`write ${String(args.text)}`);
    typingAtOnce = Math.max(typingAtOnce, ++busy);
    const typed = deferred();
    typing.push(typed);
    await typed.promise.finally(() => busy--);
    return null;
  };
  shell.commands.finish_writing = () => {
    log.push('finish');
    return null;
  };
  shell.commands.show_writing_indicator = async (args) => {
    log.push(`indicator ${String(args.targetLanguage)}`);
    await indicator.promise;
    log.push('indicator shown');
    return null;
  };
  queue = new WritingQueue({
    writeToInput: (text) => invoke('write_to_input', { text }),
    finishWriting: () => invoke('finish_writing'),
  });
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => vi.restoreAllMocks());

// Types every pending write, in order, until the queue is idle.
async function typeAll() {
  for (let i = 0; i < 20; i++) {
    await tick();
    typing.shift()?.resolve();
  }
}

describe('the writing loop', () => {
  it('sends the pieces that arrive during a write together in the next one, then one finish_writing', async () => {
    answer = async ({ onMessage, onFinish }) => {
      const piece = (content: string) => onMessage!({ content, role: 'assistant', isWordMode: false });
      piece('Guten');
      await tick();
      piece(' Tag');
      piece('');
      piece(', ');
      piece('Welt');
      onFinish!('stop');
    };
    const run = runWriting('Good day, world', 'de', queue);
    await run;
    await tick();
    expect(log).toEqual(['indicator de', 'indicator shown', 'write Guten']);
    await typeAll();
    expect(log).toEqual(['indicator de', 'indicator shown', 'write Guten', 'write  Tag, Welt', 'finish']);
    expect(typingAtOnce).toBe(1);
  });

  it('hands translate the text, both codes and the writing action record', async () => {
    let seen: TranslationRequest | undefined;
    answer = async (request) => void (seen = request);
    await runWriting('Hallo', 'zz', queue);
    expect(seen).toMatchObject({ writing: true, text: 'Hallo', detectFrom: 'de', detectTo: 'en' });
    expect(seen!.signal).toBeInstanceOf(AbortSignal);
    const { createdAt, updatedAt, ...action } = seen!.action!;
    expect(action).toEqual({ idx: 0, name: 'writing', mode: 'translate' });
    expect(Number(createdAt)).toBeGreaterThan(Date.now() - 5000);
    expect(updatedAt).toBe(createdAt);
  });

  it.each<[string, (request: TranslationRequest) => Promise<void>]>([
    ['an error at once', async ({ onError }) => onError!('401 Unauthorized')],
    ['a thrown error', async () => Promise.reject(new Error('failed to call API'))],
    ['finish, error and end all together', async ({ onError, onFinish }) => (onFinish!('stop'), onError!('late'))],
  ])('%s sends no write and exactly one finish_writing', async (_, failing) => {
    answer = failing;
    await runWriting('Hello', 'de', queue);
    await typeAll();
    expect(log).toEqual(['indicator de', 'indicator shown', 'finish']);
  });

  it('types nothing of an answer that goes on after its end', async () => {
    answer = async ({ onMessage, onError }) => {
      onError!('stream broke');
      onMessage!({ content: 'late', role: 'assistant', isWordMode: false });
    };
    await runWriting('Hello', 'de', queue);
    await typeAll();
    expect(log).toEqual(['indicator de', 'indicator shown', 'finish']);
  });

  it.each([
    ['no writing target language', 'Hello', undefined],
    ['an empty text', '', 'de'],
  ])('with %s sends only finish_writing', async (_, text, target) => {
    answer = async () => expect.fail('nothing is translated');
    await runWriting(text, target, queue);
    await typeAll();
    expect(log).toEqual(['finish']);
  });

  it('invokes finish_writing only after show_writing_indicator has settled', async () => {
    indicator = deferred();
    answer = async ({ onFinish }) => onFinish!('stop');
    await runWriting('Hello', 'de', queue);
    await typeAll();
    expect(log).toEqual(['indicator de']);
    indicator.resolve();
    await typeAll();
    expect(log).toEqual(['indicator de', 'indicator shown', 'finish']);
  });

  it('still ends the run when show_writing_indicator fails', async () => {
    shell.commands.show_writing_indicator = () => Promise.reject('no indicator window');
    answer = async ({ onMessage, onFinish }) => {
      onMessage!({ content: 'Hallo', role: 'assistant', isWordMode: false });
      onFinish!('stop');
    };
    await runWriting('Hello', 'de', queue);
    await typeAll();
    expect(log).toEqual(['write Hallo', 'finish']);
  });

  it('goes on after a failed write and keeps a second run behind the first', async () => {
    shell.commands.write_to_input = async (args) => {
      log.push(`write ${String(args.text)}`);
      if (args.text === 'eins') throw 'the input lock is held';
      return null;
    };
    answer = async ({ onMessage, onFinish, text }) => {
      onMessage!({ content: text === 'one' ? 'eins' : 'zwei', role: 'assistant', isWordMode: false });
      onFinish!('stop');
    };
    await Promise.all([runWriting('one', 'de', queue), runWriting('two', 'de', queue)]);
    await typeAll();
    expect(log.filter((l) => !l.startsWith('indicator'))).toEqual(['write eins', 'finish', 'write zwei', 'finish']);
  });
});
