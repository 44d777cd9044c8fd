import { describe, expect, it } from 'vitest';
import type { Action } from './builtinActions';
import { chooseEngine } from './engineChoice';
import type { TranslationRequest } from './translationRequest';

const settings = { provider: 'OpenAI', claudeThinking: false, claudeThinkingLevel: undefined };
const translateWith = (fields: Partial<Action>): TranslationRequest => ({
  text: 'x',
  action: { name: 'A', ...fields },
  detectFrom: 'en',
  detectTo: 'fr',
});
const bigBangWith = (fields: Partial<Action>): TranslationRequest => ({ ...translateWith(fields), mode: 'big-bang' });

describe('chooseEngine', () => {
  it.each([
    ['the setting without an action provider', translateWith({}), {}, { provider: 'OpenAI' }],
    ['the action provider over the setting', translateWith({ provider: 'Groq' }), {}, { provider: 'Groq' }],
    ['the action model as override', translateWith({ provider: 'Groq', apiModel: 'llama' }), {}, { provider: 'Groq', modelOverride: 'llama' }],
    ['the setting alone in the big-bang mode', bigBangWith({ provider: 'Groq', apiModel: 'llama' }), {}, { provider: 'OpenAI' }],
    ['no budget for another provider', translateWith({ provider: 'Gemini', thinking: true }), { claudeThinking: true }, { provider: 'Gemini' }],
    ['no budget with thinking off', translateWith({ provider: 'Claude' }), {}, { provider: 'Claude' }],
    ['the action switch on, its level low', translateWith({ provider: 'Claude', thinking: true, thinkingLevel: 'low' }), {}, { provider: 'Claude', thinkingBudget: 5_000 }],
    ['the setting switch, no level anywhere', translateWith({ provider: 'Claude' }), { claudeThinking: true }, { provider: 'Claude', thinkingBudget: 10_000 }],
    ['the setting level high', translateWith({}), { provider: 'Claude', claudeThinking: true, claudeThinkingLevel: 'high' }, { provider: 'Claude', thinkingBudget: 20_000 }],
    ['the action level over the setting level', translateWith({ thinkingLevel: 'high' }), { provider: 'Claude', claudeThinking: true, claudeThinkingLevel: 'low' }, { provider: 'Claude', thinkingBudget: 20_000 }],
    ['the action switch off over the setting', translateWith({ provider: 'Claude', thinking: false }), { claudeThinking: true }, { provider: 'Claude' }],
    ['an unknown level as medium', translateWith({ provider: 'Claude', thinking: true, thinkingLevel: 'extreme' as Action['thinkingLevel'] }), {}, { provider: 'Claude', thinkingBudget: 10_000 }],
    ['the setting switch alone in the big-bang mode', bigBangWith({ thinking: false, thinkingLevel: 'low' }), { provider: 'Claude', claudeThinking: true }, { provider: 'Claude', thinkingBudget: 10_000 }],
    ['no action switch in the big-bang mode', bigBangWith({ thinking: true }), { provider: 'Claude' }, { provider: 'Claude' }],
  ])('takes %s', (_, request, overrides, expected) => {
    const choice = chooseEngine(request, { ...settings, ...overrides } as Parameters<typeof chooseEngine>[1]);
    expect(choice).toEqual({ modelOverride: undefined, ...expected });
  });
});
