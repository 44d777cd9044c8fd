import { describe, expect, it } from 'vitest';
import { initialLookupState, withChunk, withNewSource } from './lookupState';
import { raisedTop } from './popupPlacement';

describe('lookup popup state', () => {
  it('starts loading on a new text and keeps the result on a repeat or an empty one', () => {
    const loading = withNewSource(initialLookupState, 'hello');
    expect(loading).toEqual({ text: '', error: '', loading: true, lastSource: 'hello' });
    const finished = withChunk(withChunk(loading, { text: 'Hal', done: false }), { text: 'Hallo', done: true });
    expect(finished).toMatchObject({ text: 'Hallo', loading: false });
    expect(withNewSource(finished, 'hello')).toBe(finished);
    expect(withNewSource(finished, '')).toBe(finished);
  });

  it('keeps loading until a chunk marked done, and takes its error', () => {
    const loading = withNewSource(initialLookupState, 'x');
    expect(withChunk(loading, { text: 'a', done: false }).loading).toBe(true);
    expect(withChunk(loading, { text: '', done: true, error: 'quota exceeded' })).toMatchObject({
      text: '',
      error: 'quota exceeded',
      loading: false,
    });
    expect(withChunk(loading, { text: 'b' }).error).toBe('');
  });
});

describe('raised popup top', () => {
  const monitor = { top: 0, height: 1200 };
  it.each([
    ['fits above five sixths', 300, 400, null],
    ['at 70 % growing past five sixths moves up by its height', 840, 500, 340],
    ['but not above one sixth', 840, 800, 200],
  ])('%s', (_name, top, height, expected) => {
    expect(raisedTop(monitor, top, height)).toBe(expected);
  });

  it('measures from the monitor top of a second monitor', () => {
    expect(raisedTop({ top: 1000, height: 600 }, 1450, 100)).toBe(1350);
  });
});
