import { describe, expect, it } from 'vitest';
import { builtinActions } from '../prompts';
import { LruCache, translationCacheKey } from './translationCache';
import type { CompleteState } from './translationState';

const state: CompleteState = {
  provider: 'OpenAI',
  engineModel: 'gpt-5-nano',
  action: { ...builtinActions[0], id: 1 },
  sourceLang: 'en',
  targetLang: 'fr',
  text: 'hello world',
};

describe('translation cache key', () => {
  it.each([
    ['every value present', state, 'w', 2, 'translate:OpenAI:gpt-5-nano:1:undefined:undefined:undefined:en:fr:hello world:w:2'],
    [
      'a user action with its prompts and format',
      { ...state, action: { id: 7, name: 'Mine', rolePrompt: 'r', commandPrompt: 'c', outputRenderingFormat: 'markdown' } },
      '',
      0,
      'translate:OpenAI:gpt-5-nano:7:r:c:markdown:en:fr:hello world::0',
    ],
    [
      'no provider and no model give empty values, an absent word the word undefined',
      { ...state, provider: undefined, engineModel: undefined, action: { name: 'x' } },
      undefined,
      0,
      'translate:::undefined:undefined:undefined:undefined:en:fr:hello world:undefined:0',
    ],
  ] as const)('%s', (_, s, word, retry, key) => {
    expect(translationCacheKey(s as CompleteState, word, retry)).toBe(key);
  });

  it('changes with the retry counter, so a retry misses the cache', () => {
    expect(translationCacheKey(state, '', 0)).not.toBe(translationCacheKey(state, '', 1));
  });
});

describe('LRU cache', () => {
  it('drops the least recently used entry past its capacity', () => {
    const cache = new LruCache<string>(500);
    for (let i = 0; i < 500; i++) cache.set(`k${i}`, `v${i}`);
    expect(cache.get('k0')).toBe('v0');
    cache.set('k500', 'v500');
    expect(cache.size).toBe(500);
    expect(cache.get('k1')).toBeUndefined();
    expect(cache.get('k0')).toBe('v0');
    expect(cache.get('k500')).toBe('v500');
  });

  it('keeps an empty answer as a hit and replaces a key in place', () => {
    const cache = new LruCache<string>(2);
    cache.set('a', '');
    cache.set('b', 'x');
    cache.set('a', 'y');
    cache.set('c', 'z');
    expect([cache.get('a'), cache.get('b'), cache.get('c')]).toEqual(['y', undefined, 'z']);
    cache.delete('a');
    expect(cache.get('a')).toBeUndefined();
  });
});
