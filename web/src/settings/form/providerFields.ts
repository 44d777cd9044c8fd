// The fields of each provider's group in the settings form, in their order.
// A group's required fields block a save only while its provider is the
// selected one, so a hidden group never stands in the way.

import type { ServiceAddresses } from '../../serviceAddresses';
import type { Settings } from '../settingKeys';

export type FieldKind = 'text' | 'password' | 'model' | 'customModel' | 'duration' | 'number' | 'toggle' | 'thinkingLevel';

export interface ProviderField {
  key: keyof Settings;
  label: string;
  kind: FieldKind;
  required?: boolean;
  caption?: string;
  // A caption with a link, "Go to the" <link> <after> unless `before` says
  // otherwise, in place of `caption`.
  link?: FieldLink;
}

export interface FieldLink {
  before?: string;
  label: string;
  address: keyof ServiceAddresses;
  // The page for an interface language that contains "zh".
  zhAddress?: keyof ServiceAddresses;
  after: string;
}

const unchanged = 'Generally, there is no need to modify this item.';
const key = (k: keyof Settings, label: string, site: string, address: keyof ServiceAddresses, after = 'to get your API Key.'): ProviderField => ({
  key: k,
  label,
  kind: 'password',
  required: true,
  link: { label: site, address, after },
});
const kimiToken = (k: keyof Settings, label: string, after: string): ProviderField => {
  const field = key(k, label, 'Tutorial', 'kimiTutorial', after);
  return { ...field, link: { ...(field.link as FieldLink), zhAddress: 'kimiTutorialZh' } };
};
const model = (k: keyof Settings): ProviderField => ({ key: k, label: 'API Model', kind: 'model', required: true });
const customModel = (k: keyof Settings): ProviderField => ({ key: k, label: 'Custom Model Name', kind: 'customModel' });
const url = (k: keyof Settings, caption = unchanged): ProviderField => ({ key: k, label: 'API URL', kind: 'text', required: true, caption });
const urlPath = (k: keyof Settings): ProviderField => ({
  key: k,
  label: 'API URL Path',
  kind: 'text',
  required: true,
  caption: unchanged,
});
const multiKeyCaption =
  'to get your API Key. You can separate multiple API Keys with English commas to achieve quota doubling and load balancing.';

export const providerFields: Record<string, ProviderField[]> = {
  Ollama: [
    url('ollamaAPIURL'),
    {
      key: 'ollamaModelLifetimeInMemory',
      label: 'The survival time of the Ollama model in memory',
      kind: 'duration',
      required: true,
    },
    {
      ...model('ollamaAPIModel'),
      link: {
        before: 'Model needs to first use the `ollama pull` command to download locally, please view all models from this page:',
        label: 'Models',
        address: 'ollamaModels',
        after: '',
      },
    },
    customModel('ollamaCustomModelName'),
  ],
  Groq: [
    key('groqAPIKey', 'Groq API Key', 'GroqCloud', 'keyPageGroq'),
    model('groqAPIModel'),
    customModel('groqCustomModelName'),
    url('groqAPIURL'),
    urlPath('groqAPIURLPath'),
  ],
  Claude: [
    key('claudeAPIKey', 'Claude API Key', 'Anthropic Console', 'keyPageClaude'),
    model('claudeAPIModel'),
    customModel('claudeCustomModelName'),
    { key: 'claudeThinking', label: 'Enable Extended Thinking', kind: 'toggle' },
    { key: 'claudeThinkingLevel', label: 'Thinking Level', kind: 'thinkingLevel' },
    url('claudeAPIURL'),
    urlPath('claudeAPIURLPath'),
  ],
  Kimi: [
    kimiToken('kimiRefreshToken', 'Kimi Refresh Token', 'to get your refresh_token.'),
    kimiToken('kimiAccessToken', 'Kimi Access Token', 'to get your access_token.'),
  ],
  ChatGLM: [
    key('chatglmRefreshToken', 'ChatGLM Refresh Token', 'Tutorial', 'chatglmTutorial', 'to get your refresh_token.'),
    key('chatglmAccessToken', 'ChatGLM Token', 'Tutorial', 'chatglmTutorial', 'to get your token.'),
  ],
  Gemini: [url('geminiAPIURL', ''), key('geminiAPIKey', 'Gemini API Key', 'Google AI Studio', 'keyPageGemini'), model('geminiAPIModel')],
  Cohere: [key('cohereAPIKey', 'Cohere API Key', 'Cohere Dashboard', 'keyPageCohere'), model('cohereAPIModel')],
  DeepSeek: [key('deepSeekAPIKey', 'DeepSeek API Key', 'DeepSeek Dashboard', 'keyPageDeepSeek'), model('deepSeekAPIModel')],
  OpenAI: [
    key('apiKeys', 'API Key', 'OpenAI page', 'keyPageOpenAI', multiKeyCaption),
    {
      key: 'noModelsAPISupport',
      label: 'No models API support',
      kind: 'toggle',
      caption:
        "Some providers claiming to be compatible with OpenAI's API do not actually support OpenAI's standard model API. Therefore, we have no choice but to offer this option. If you choose this option (and then need to click the save button), we will not attempt to dynamically fetch the latest model list from the model API, but will only use a fixed model list and custom models.",
    },
    model('apiModel'),
    customModel('customModelName'),
    url('apiURL', ''),
    urlPath('apiURLPath'),
  ],
  Azure: [
    key('azureAPIKeys', 'API Key', 'Azure OpenAI Service page', 'keyPageAzure', multiKeyCaption),
    model('azureAPIModel'),
    url('azureAPIURL', ''),
    urlPath('azureAPIURLPath'),
    { key: 'azMaxWords', label: 'Max Tokens', kind: 'number', required: true },
  ],
  ChatGPT: [model('chatgptModel')],
  MiniMax: [key('miniMaxAPIKey', 'MiniMax API Key', 'MiniMax page', 'keyPageMiniMax'), model('miniMaxAPIModel')],
  Moonshot: [key('moonshotAPIKey', 'Moonshot API Key', 'Moonshot Page', 'keyPageMoonshot'), model('moonshotAPIModel')],
  Cerebras: [key('cerebrasAPIKey', 'Cerebras API Key', 'Cerebras Page', 'keyPageCerebras'), model('cerebrasAPIModel')],
  TeamoRouter: [key('teamoRouterAPIKey', 'TeamoRouter API Key', 'TeamoRouter Page', 'keyPageTeamoRouter'), model('teamoRouterAPIModel')],
  OpenRouter: [key('openRouterAPIKey', 'OpenRouter API Key', 'OpenRouter Page', 'keyPageOpenRouter'), model('openRouterAPIModel')],
  LiteLLM: [
    url('liteLLMAPIURL', 'The base URL of your LiteLLM proxy server, e.g. http://localhost:4000'),
    {
      key: 'liteLLMAPIKey',
      label: 'LiteLLM API Key',
      kind: 'password',
      caption: 'Your LiteLLM proxy virtual key or master key. Leave blank if your proxy has no authentication.',
    },
    model('liteLLMAPIModel'),
  ],
};

// The fields of a group that are on screen for these values: the custom
// name only with the custom model, the thinking level only with thinking on.
export function visibleProviderFields(values: Partial<Settings>): ProviderField[] {
  const fields = providerFields[values.provider ?? ''] ?? [];
  const modelField = fields.find((f) => f.kind === 'model');
  const customChosen = modelField !== undefined && values[modelField.key] === '__custom__';
  return fields.filter((f) => {
    if (f.kind === 'customModel') return customChosen;
    if (f.kind === 'thinkingLevel') return Boolean(values.claudeThinking);
    return true;
  });
}

const isBlank = (v: unknown) => v === undefined || v === null || (typeof v === 'string' && v.trim() === '');

// The labels of the visible required fields that are empty, by field.
export function missingRequired(values: Partial<Settings>): Partial<Record<keyof Settings, string>> {
  const missing: Partial<Record<keyof Settings, string>> = {};
  if (isBlank(values.provider)) missing.provider = 'Default service provider';
  for (const f of visibleProviderFields(values)) {
    const required = f.required || f.kind === 'customModel';
    if (required && isBlank(values[f.key])) missing[f.key] = f.label;
  }
  return missing;
}
