import { describe, expect, it } from 'vitest';
import type { Action } from '../prompts';
import { initialValues, missingFields, storedValues } from './actionForm';

const builtIn: Action = { id: 1, idx: 0, name: 'Translate', mode: 'translate', icon: 'MdOutlineGTranslate' };

describe('the action form', () => {
  it('starts a new action with the default icon and nothing else', () => {
    expect(initialValues(undefined)).toMatchObject({ name: '', icon: 'MdMusicVideo', commandPrompt: '', thinking: false });
  });

  it.each([
    ['nothing filled', { name: '', commandPrompt: '' }, ['name', 'commandPrompt']],
    ['no command prompt', { name: 'Haiku', commandPrompt: '  ' }, ['commandPrompt']],
    ['no icon', { name: 'Haiku', commandPrompt: 'Rhyme.', icon: '' }, ['icon']],
    ['all required fields', { name: 'Haiku', commandPrompt: 'Rhyme.' }, []],
  ])('with %s a user action lacks %j', (_, values, lacking) => {
    expect(missingFields({ ...initialValues(undefined), ...values }, false)).toEqual(lacking);
  });

  it('a built-in action requires nothing and stores only its service block', () => {
    const values = { ...initialValues(builtIn), provider: 'Claude', apiModel: ' claude-x ', thinking: true };
    expect(missingFields({ ...values, name: '' }, true)).toEqual([]);
    expect(storedValues(values, true)).toEqual({ provider: 'Claude', apiModel: 'claude-x', thinking: true, thinkingLevel: undefined });
  });

  it('clearing the provider removes the model and thinking with it', () => {
    const values = { ...initialValues({ ...builtIn, provider: 'Claude', apiModel: 'm', thinking: true, thinkingLevel: 'high' }), provider: undefined };
    expect(storedValues(values, true)).toEqual({ provider: undefined, apiModel: undefined, thinking: undefined, thinkingLevel: undefined });
  });

  it('thinking belongs to Claude alone', () => {
    const values = { ...initialValues(undefined), name: 'A', commandPrompt: 'B', provider: 'OpenAI', thinking: true, thinkingLevel: 'low' as const };
    expect(storedValues(values, false)).toMatchObject({ provider: 'OpenAI', thinking: undefined, thinkingLevel: undefined });
  });
});
