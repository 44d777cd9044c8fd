import { describe, expect, it, vi } from 'vitest';
import type { HistoryService } from '../db';
import { builtinActions } from '../prompts';
import { historyWriteKey, HistoryWriter } from './historyWriter';
import type { CompleteState } from './translationState';

const state: CompleteState = {
  text: 'hello world',
  sourceLang: 'en',
  targetLang: 'fr',
  action: { ...builtinActions[0], id: 3 },
};

function fakeHistory() {
  const calls: unknown[][] = [];
  let nextId = 10;
  const history = {
    create: vi.fn(async (record) => {
      calls.push(['create', record]);
      return { ...record, id: nextId++ };
    }),
    update: vi.fn(async (id, changes) => {
      calls.push(['update', id, changes]);
    }),
  } as unknown as HistoryService;
  return { calls, history };
}

const finished = (answer: string, extra = {}) => ({ state, answer, wordMode: false, tokenCount: 4, ...extra });

describe('history writes', () => {
  it('joins text, answer, languages and the action id (else its mode) into the write key', () => {
    expect(historyWriteKey(state, 'Bonjour')).toBe('hello world__Bonjour__en__fr__3');
    expect(historyWriteKey({ ...state, action: { name: 'x', mode: 'analyze' } }, 'a')).toBe('hello world__a__en__fr__analyze');
    expect(historyWriteKey({ ...state, action: { name: 'x' } }, 'a')).toBe('hello world__a__en__fr__');
  });

  it('creates a record, skips the same write, and updates that record with a new answer', async () => {
    const { calls, history } = fakeHistory();
    const writer = new HistoryWriter(async () => history);
    await writer.write(finished('Bonjour', { settingProvider: 'Groq', settingModel: 'llama' }));
    await writer.write(finished('Bonjour'));
    await writer.write(finished('Salut'));
    expect(calls).toEqual([
      [
        'create',
        {
          text: 'hello world',
          translatedText: 'Bonjour',
          sourceLang: 'en',
          targetLang: 'fr',
          actionId: 3,
          actionName: 'Translate',
          actionMode: 'translate',
          provider: 'Groq',
          engineModel: 'llama',
          wordMode: false,
          tokenCount: 4,
        },
      ],
      ['update', 10, { translatedText: 'Salut', tokenCount: 4 }],
    ]);
  });

  it('creates a new record after a reset and updates a restored one', async () => {
    const { calls, history } = fakeHistory();
    const writer = new HistoryWriter(async () => history);
    await writer.write(finished('Bonjour'));
    writer.reset();
    await writer.write(finished('Bonjour'));
    writer.keep(99);
    await writer.write(finished('Bonjour'));
    expect(calls.map((c) => c.slice(0, 2))).toEqual([['create', expect.anything()], ['create', expect.anything()], ['update', 99]]);
  });

  it('writes nothing for a blank answer or an incomplete state', async () => {
    const { calls, history } = fakeHistory();
    const writer = new HistoryWriter(async () => history);
    await writer.write(finished('  \n'));
    await writer.write({ ...finished('Bonjour'), state: { ...state, action: undefined } });
    expect(calls).toEqual([]);
  });

  it('prints a failed write and writes the same answer again next time', async () => {
    const { calls, history } = fakeHistory();
    vi.mocked(history.create).mockRejectedValueOnce(new Error('quota exceeded'));
    const printed = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const writer = new HistoryWriter(async () => history);
    await writer.write(finished('Bonjour'));
    expect(printed).toHaveBeenCalledWith('Failed to persist history', expect.objectContaining({ message: 'quota exceeded' }));
    await writer.write(finished('Bonjour'));
    expect(calls).toHaveLength(1);
    printed.mockRestore();
  });

  it('keeps no id of a record whose creation ended after the next run began', async () => {
    const { calls, history } = fakeHistory();
    const writer = new HistoryWriter(async () => history);
    const pending = writer.write(finished('Bonjour'));
    writer.reset();
    await pending;
    await writer.write(finished('Salut'));
    expect(calls.map((c) => c[0])).toEqual(['create', 'create']);
  });
});
