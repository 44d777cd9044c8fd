// The OpenAI endpoint follows the model: the newer families answer only on
// the responses endpoint, every other model on chat completions.

import type { Settings } from '../settingKeys';

const responsesModel = /^(gpt-5|gpt-4o|gpt-4\.1|gpt-4\.5|o\d+)($|[.-])/;

export function desiredOpenAIPath(model: string): string {
  return responsesModel.test(model.trim().toLowerCase()) ? '/v1/responses' : '/v1/chat/completions';
}

type PathInputs = Pick<Settings, 'provider' | 'apiModel' | 'customModelName' | 'apiURLPath'>;

// The path the form must switch to after a change of `changed`, or undefined
// when the change leaves the path alone.
export function openAIPathAfterChange(values: PathInputs, changed: string | undefined): string | undefined {
  if (values.provider !== 'OpenAI') return undefined;
  const custom = values.apiModel === '__custom__';
  const touches = changed === 'provider' || changed === 'apiModel' || (changed === 'customModelName' && custom);
  if (!touches) return undefined;
  const model = custom ? (values.customModelName ?? '') : (values.apiModel ?? '');
  const path = desiredOpenAIPath(model);
  return path === values.apiURLPath ? undefined : path;
}
