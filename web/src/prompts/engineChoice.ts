// Which service a translation goes to and with what: the action's provider
// and model override the settings, except in the big-bang mode, which uses
// the settings alone; Claude alone gets a thinking budget.

import type { Settings } from '../settings/settingKeys';
import type { ThinkingLevel } from './builtinActions';
import { isBigBang, type TranslationRequest } from './translationRequest';

export interface EngineChoice {
  provider: string;
  modelOverride?: string;
  thinkingBudget?: number;
}

const budgets: Partial<Record<ThinkingLevel, number>> = { low: 5_000, high: 20_000 };
const DEFAULT_BUDGET = 10_000;

function thinkingBudgetOf(level: string): number {
  return budgets[level as ThinkingLevel] ?? DEFAULT_BUDGET;
}

type EngineSettings = Pick<Settings, 'provider' | 'claudeThinking' | 'claudeThinkingLevel'>;

export function chooseEngine(request: TranslationRequest, settings: EngineSettings): EngineChoice {
  const action = isBigBang(request) ? undefined : request.action;
  const provider = action?.provider || settings.provider;
  const choice: EngineChoice = { provider, modelOverride: action?.apiModel || undefined };
  if (provider !== 'Claude') return choice;
  // The action's own switch, true or false, wins; only an unset one defers to the setting.
  const thinking = action?.thinking ?? settings.claudeThinking === true;
  if (thinking) choice.thinkingBudget = thinkingBudgetOf(action?.thinkingLevel || settings.claudeThinkingLevel || 'medium');
  return choice;
}
