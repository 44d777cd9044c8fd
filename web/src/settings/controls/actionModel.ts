// What the per-action model block shows for an action, and what it writes
// back: an action with a provider or a model of its own is "custom"; without
// them it follows the global settings, and turning custom off removes all
// four fields so that the action follows them again.

import type { Action } from '../../prompts';

export type ThinkingLevel = NonNullable<Action['thinkingLevel']>;

export interface ActionModelState {
  custom: boolean;
  provider: string;
  model: string;
  thinking: boolean;
  thinkingLevel: ThinkingLevel;
}

export function actionModelState(action: Action | undefined, globalProvider: string): ActionModelState {
  return {
    custom: Boolean(action?.provider || action?.apiModel),
    provider: action?.provider || globalProvider,
    model: action?.apiModel ?? '',
    thinking: action?.thinking ?? false,
    thinkingLevel: action?.thinkingLevel ?? 'medium',
  };
}

// The changes for the action service's update; `undefined` removes a field.
export function actionModelChanges(state: ActionModelState): Pick<Action, 'provider' | 'apiModel' | 'thinking' | 'thinkingLevel'> {
  if (!state.custom) return { provider: undefined, apiModel: undefined, thinking: undefined, thinkingLevel: undefined };
  return { provider: state.provider, apiModel: state.model, thinking: state.thinking, thinkingLevel: state.thinkingLevel };
}

// Built-in actions (those with a mode) show their name in the interface language.
export function actionLabel(action: Action, t: (key: string) => string): string {
  return action.mode ? t(action.name) : action.name;
}
