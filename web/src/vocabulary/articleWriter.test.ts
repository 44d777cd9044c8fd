import { describe, expect, it, vi } from 'vitest';
import type { VocabularyService } from '../db';
import type { TranslationRequest } from '../prompts';
import { ArticleWriter } from './articleWriter';

const item = (word: string) => ({ word, reviewCount: 1, description: '', updatedAt: '1', createdAt: '1' });

function world(words: string[]) {
  const requests: TranslationRequest[] = [];
  const notified: string[] = [];
  let script: (request: TranslationRequest) => Promise<void> = async () => undefined;
  const listFrequencyItems = vi.fn(async () => words.map(item));
  const writer = new ArticleWriter({
    service: async () => ({ listFrequencyItems }) as unknown as VocabularyService,
    translate: (request) => {
      requests.push(request);
      return script(request);
    },
    notify: (message) => void notified.push(message),
  });
  return { writer, requests, notified, listFrequencyItems, answer: (s: typeof script) => (script = s) };
}

const piece = (content: string, isFullText?: boolean) => ({ content, role: 'assistant', isFullText, isWordMode: false });

describe('Big Bang', () => {
  it('asks for the preselected story with the 50 most reviewed words and keeps the pieces apart', async () => {
    const w = world(['apple', 'river']);
    w.answer(async (r) => {
      for (const p of ['Once ', 'apple', ' met a ', 'river', '.']) r.onMessage?.(piece(p));
      r.onFinish?.('stop');
    });
    await w.writer.write();
    expect(w.listFrequencyItems).toHaveBeenCalledWith(50);
    expect(w.requests[0]).toMatchObject({ mode: 'big-bang', articlePrompt: 'an insteresting story', text: 'apple,river' });
    expect(w.writer.getSnapshot()).toMatchObject({
      pieces: ['Once ', 'apple', ' met a ', 'river', '.'],
      words: ['apple', 'river'],
      writing: false,
      done: true,
    });
    expect(w.writer.text).toBe('Once apple met a river.');
  });

  it('lets a full text replace what was written', async () => {
    const w = world(['apple']);
    w.answer(async (r) => {
      r.onMessage?.(piece('draft'));
      r.onMessage?.(piece('The apple.', true));
      r.onFinish?.('stop');
    });
    await w.writer.write();
    expect(w.writer.getSnapshot().pieces).toEqual(['The apple.']);
  });

  it('asks for nothing without a type', async () => {
    const w = world(['apple']);
    w.writer.chooseType(null);
    await w.writer.write();
    expect(w.requests).toHaveLength(0);
    expect(w.notified).toEqual(['No article type selected']);
  });

  it('shows the error of the service and stops writing', async () => {
    const w = world(['apple']);
    w.answer(async (r) => r.onError?.('quota exceeded'));
    await w.writer.write();
    expect(w.notified).toEqual(['quota exceeded']);
    expect(w.writer.getSnapshot()).toMatchObject({ writing: false, done: false });
  });

  it('cancels and clears a running article when the type changes, and takes the new prompt next time', async () => {
    const w = world(['apple']);
    let started!: () => void;
    const running = new Promise<void>((resolve) => (started = resolve));
    w.answer(
      (r) =>
        new Promise<void>((_, reject) => {
          r.onMessage?.(piece('Half a story'));
          started();
          r.signal?.addEventListener('abort', () => reject(Object.assign(new Error('aborted'), { name: 'AbortError' })));
        }),
    );
    const writing = w.writer.write();
    await running;
    expect(w.writer.getSnapshot()).toMatchObject({ writing: true, pieces: ['Half a story'] });
    w.writer.chooseType('poem');
    await writing;
    expect(w.requests[0].signal?.aborted).toBe(true);
    expect(w.writer.getSnapshot()).toMatchObject({ typeId: 'poem', pieces: [], writing: false });
    expect(w.notified).toEqual([]);

    w.answer(async (r) => r.onFinish?.('stop'));
    await w.writer.write();
    expect(w.requests[1].articlePrompt).toBe('a smooth poem');
  });
});
