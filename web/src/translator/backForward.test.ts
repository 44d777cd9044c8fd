import { describe, expect, it } from 'vitest';
import { builtinActions } from '../prompts';
import { BackForwardStack } from './backForward';
import type { CompleteState } from './translationState';

const translate = { ...builtinActions[0], id: 1 };
const state = (text: string, extra: Partial<CompleteState> = {}): CompleteState => ({
  text,
  sourceLang: 'en',
  targetLang: 'fr',
  action: translate,
  provider: 'OpenAI',
  engineModel: 'm',
  ...extra,
});

describe('back/forward stack', () => {
  it('keeps the last 50 translations: the 51st drops the oldest', () => {
    const stack = new BackForwardStack();
    for (let i = 1; i <= 51; i++) stack.push(state(`t${i}`));
    expect(stack.length).toBe(50);
    const seen = [stack.current()!.text];
    while (stack.canBack) seen.push(stack.back()!.text);
    expect(seen.at(-1)).toBe('t2');
    expect(seen).toHaveLength(50);
  });

  it('pushes no entry for the same translation, whatever the provider or model', () => {
    const stack = new BackForwardStack();
    stack.push(state('a'));
    stack.push(state('a', { provider: 'Groq', engineModel: 'other' }));
    expect(stack.length).toBe(1);
    stack.push(state('a', { targetLang: 'de' }));
    stack.push(state('a', { action: { ...translate, id: 2 } }));
    expect(stack.length).toBe(3);
  });

  it('drops the entries after the position when a new translation comes', () => {
    const stack = new BackForwardStack();
    for (const t of ['a', 'b', 'c']) stack.push(state(t));
    stack.back();
    stack.back();
    expect(stack.canForward).toBe(true);
    stack.push(state('d'));
    expect(stack.canForward).toBe(false);
    expect(stack.back()!.text).toBe('a');
    expect(stack.length).toBe(2);
  });

  it('stores an answer only in the entry of the same translation', () => {
    const stack = new BackForwardStack();
    stack.push(state('a'));
    stack.recordAnswer(state('b'), 'nope', false);
    expect(stack.current()).toMatchObject({ translatedText: '', isWordMode: false });
    stack.recordAnswer(state('a', { provider: 'Groq' }), 'un', true);
    expect(stack.current()).toMatchObject({ text: 'a', translatedText: 'un', isWordMode: true, provider: 'OpenAI' });
  });

  it('moves neither below the first nor past the last entry', () => {
    const stack = new BackForwardStack();
    expect(stack.back()).toBeUndefined();
    stack.push(state('a'));
    expect([stack.canBack, stack.canForward, stack.back(), stack.forward()]).toEqual([false, false, undefined, undefined]);
  });
});
