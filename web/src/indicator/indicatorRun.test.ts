import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createIndicatorRun, hiddenIndicator, indicatorLabel, type IndicatorState } from './indicatorRun';

describe('writing indicator run', () => {
  let state: IndicatorState;
  const run = () => createIndicatorRun((update) => (state = update(state)));
  beforeEach(() => {
    vi.useFakeTimers();
    state = hiddenIndicator;
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    ['zh-Hans', 'Translating · zh-Hans'],
    ['', 'Translating'],
    ['  ', 'Translating'],
  ])('a start with %j reads %j', (language, label) => {
    run().start(language);
    expect(state.visible).toBe(true);
    expect(indicatorLabel(state)).toBe(label);
  });

  it('shows Done on the finish and hides 350 ms later', () => {
    const r = run();
    r.start('de');
    r.finish();
    expect(indicatorLabel(state)).toBe('Done');
    vi.advanceTimersByTime(349);
    expect(state.visible).toBe(true);
    vi.advanceTimersByTime(1);
    expect(state.visible).toBe(false);
  });

  it('a new start within the fade keeps the pill up with the new run', () => {
    const r = run();
    r.start('de');
    r.finish();
    vi.advanceTimersByTime(200);
    r.start('fr');
    vi.advanceTimersByTime(1000);
    expect(state).toEqual({ language: 'fr', done: false, visible: true });
  });

  it('dispose drops the pending fade', () => {
    const r = run();
    r.start('de');
    r.finish();
    r.dispose();
    vi.advanceTimersByTime(1000);
    expect(state.visible).toBe(true);
  });
});
