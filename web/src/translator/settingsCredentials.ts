// Whether the chosen provider still lacks what it needs before a first
// translation; the translator view then opens its settings panel.

import type { Settings } from '../settings/settingKeys';

const required: Record<string, keyof Settings> = {
  OpenAI: 'apiKeys',
  Azure: 'azureAPIKeys',
  ChatGPT: 'chatgptModel',
  MiniMax: 'miniMaxAPIKey',
  Moonshot: 'moonshotAPIKey',
  Groq: 'groqAPIKey',
};

export function lacksCredentials(settings: Settings): boolean {
  const key = Object.hasOwn(required, settings.provider) ? required[settings.provider] : undefined;
  return key !== undefined && !settings[key];
}
