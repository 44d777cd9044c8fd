import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AnswerBatcher } from './answerBatcher';

let shown: string[];
let cancelled: boolean;
const batcher = () =>
  new AnswerBatcher(
    (text) => shown.push(text),
    () => cancelled,
  );

beforeEach(() => {
  vi.useFakeTimers();
  shown = [];
  cancelled = false;
});
afterEach(() => vi.useRealTimers());

describe('answer batching', () => {
  it('shows the first piece at once and pieces 10 ms apart in batches 120 ms after the first waiting one', () => {
    const b = batcher();
    b.add('A');
    expect(shown).toEqual(['A']);
    for (let i = 0; i < 30; i++) {
      b.add(String(i % 10));
      vi.advanceTimersByTime(10);
    }
    // Pieces at 0..290 ms: flushes at 120 ms (0..11), 240 ms (12..23), and 360 ms.
    expect(shown).toEqual(['A', '012345678901', '234567890123']);
    vi.advanceTimersByTime(70);
    expect(shown).toEqual(['A', '012345678901', '234567890123', '456789']);
  });

  it('hands over what it holds at the finish and drops the pending flush', () => {
    const b = batcher();
    b.add('A');
    b.add('b');
    b.add('c');
    expect(b.take()).toBe('bc');
    vi.advanceTimersByTime(500);
    expect(shown).toEqual(['A']);
  });

  it('appends nothing for a cancelled run', () => {
    const b = batcher();
    b.add('A');
    b.add('late');
    cancelled = true;
    vi.advanceTimersByTime(500);
    expect(shown).toEqual(['A']);
  });
});
