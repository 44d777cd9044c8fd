// The edit dialog's values and their rules: which fields an action shows,
// which are required, and the values a submit stores.

import type { Action } from '../prompts';

export const defaultIcon = 'MdMusicVideo';

export interface ActionFormValues {
  name: string;
  icon: string;
  rolePrompt: string;
  commandPrompt: string;
  outputRenderingFormat?: Action['outputRenderingFormat'];
  provider?: string;
  apiModel: string;
  thinking: boolean;
  thinkingLevel?: Action['thinkingLevel'];
}

export type RequiredField = 'name' | 'icon' | 'commandPrompt';

// A built-in action keeps its name, icon and prompts; only its service block is editable.
export const isBuiltIn = (action: Action | undefined) => action?.mode !== undefined;

export function initialValues(action: Action | undefined): ActionFormValues {
  return {
    name: action?.name ?? '',
    icon: action?.icon ?? defaultIcon,
    rolePrompt: action?.rolePrompt ?? '',
    commandPrompt: action?.commandPrompt ?? '',
    outputRenderingFormat: action?.outputRenderingFormat,
    provider: action?.provider,
    apiModel: action?.apiModel ?? '',
    thinking: action?.thinking ?? false,
    thinkingLevel: action?.thinkingLevel,
  };
}

export function missingFields(values: ActionFormValues, builtIn: boolean): RequiredField[] {
  if (builtIn) return [];
  return (['name', 'icon', 'commandPrompt'] as const).filter((field) => !values[field].trim());
}

// The changes a submit stores; an emptied optional field is removed
// (undefined), and the model and thinking fields go with their provider.
export function storedValues(values: ActionFormValues, builtIn: boolean): Partial<Action> {
  const provider = values.provider || undefined;
  const thinking = provider === 'Claude' && values.thinking ? true : undefined;
  const service: Partial<Action> = {
    provider,
    apiModel: provider ? values.apiModel.trim() || undefined : undefined,
    thinking,
    thinkingLevel: thinking ? values.thinkingLevel : undefined,
  };
  if (builtIn) return service;
  return {
    name: values.name,
    icon: values.icon,
    rolePrompt: values.rolePrompt || undefined,
    commandPrompt: values.commandPrompt,
    outputRenderingFormat: values.outputRenderingFormat,
    ...service,
  };
}
