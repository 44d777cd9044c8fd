// Defaults and migrations applied to the stored settings on every read. They
// are never written back by a read; the order of the steps matters, because
// the Azure and ChatGPT fallbacks copy values that earlier steps filled in.

import { serviceAddresses } from '../serviceAddresses';
import type { ProxyConfig, Settings } from './settingKeys';

type Stored = Record<string, unknown>;

// "When empty": absent, null, false, 0 or the empty text.
const isEmpty = (v: unknown) => v === undefined || v === null || v === false || v === 0 || v === '';
// "When absent": absent or null.
const isAbsent = (v: unknown) => v === undefined || v === null;

type Rule = readonly [key: keyof Settings, test: (v: unknown) => boolean, value: () => unknown];

const whenEmpty = (key: keyof Settings, value: unknown): Rule => [key, isEmpty, () => value];
const whenAbsent = (key: keyof Settings, value: unknown): Rule => [key, isAbsent, () => value];

export const defaultProxy = (): ProxyConfig => ({
  enabled: false,
  protocol: 'HTTP',
  server: '127.0.0.1',
  port: '1080',
  basicAuth: { username: '', password: '' },
  noProxy: 'localhost,127.0.0.1',
});

const firstRules: Rule[] = [
  whenEmpty('apiKeys', ''),
  whenEmpty('apiURL', serviceAddresses.openaiApi),
  whenEmpty('apiURLPath', '/v1/chat/completions'),
  whenEmpty('apiModel', 'gpt-5-nano'),
  whenEmpty('provider', 'OpenAI'),
  whenAbsent('autoTranslate', false),
  whenEmpty('defaultTranslateMode', 'translate'),
  whenEmpty('defaultTargetLanguage', 'zh-Hans'),
  whenEmpty('writingTargetLanguage', 'en'),
  whenAbsent('alwaysShowIcons', false),
  whenEmpty('i18n', 'en'),
  whenEmpty('disableCollectingStatistics', false),
  whenAbsent('selectInputElementsText', true),
  whenAbsent('readSelectedWordsFromInputElementsText', false),
  whenEmpty('themeType', 'followTheSystem'),
];

const lastRules = (s: Stored): Rule[] => [
  whenAbsent('automaticCheckForUpdates', true),
  ['enableBackgroundBlur', isAbsent, () => (isAbsent(s.enableMica) ? false : s.enableMica)],
  whenEmpty('languageDetectionEngine', 'baidu'),
  ['proxy', isEmpty, defaultProxy],
  whenEmpty('ollamaAPIURL', 'http://127.0.0.1:11434'),
  whenEmpty('miniMaxAPIModel', 'MiniMax-M3'),
  whenEmpty('groqAPIURL', serviceAddresses.groqApi),
  whenEmpty('groqAPIURLPath', '/openai/v1/chat/completions'),
  whenEmpty('liteLLMAPIURL', 'http://localhost:4000'),
  whenEmpty('claudeAPIURL', serviceAddresses.claudeApi),
  whenEmpty('claudeAPIURLPath', '/v1/messages'),
  whenAbsent('geminiAPIURL', serviceAddresses.geminiApi),
  whenAbsent('fontSize', 15),
  whenAbsent('uiFontSize', 14),
  whenAbsent('iconSize', 15),
  whenAbsent('azMaxWords', 1024),
  whenAbsent('hideTheIconInTheDock', true),
  whenAbsent('ollamaModelLifetimeInMemory', '5m'),
  whenAbsent('thinkingEnabled', false),
];

function apply(s: Stored, rules: Rule[]) {
  for (const [key, test, value] of rules) if (test(s[key])) s[key] = value();
}

// The stored tts object is copied, never changed in place: the page's copy
// must keep what the file holds.
function migrateTts(s: Stored) {
  const tts = s.tts as { provider?: string } | undefined | null;
  if (tts && typeof tts === 'object' && tts.provider === 'EdgeTTS') s.tts = { ...tts, provider: 'LocalTTS' };
}

const azureFallbacks = [
  ['azureAPIKeys', 'apiKeys'],
  ['azureAPIURL', 'apiURL'],
  ['azureAPIURLPath', 'apiURLPath'],
  ['azureAPIModel', 'apiModel'],
] as const;

function applyFallbacks(s: Stored) {
  if (s.provider === 'Azure') for (const [own, openai] of azureFallbacks) if (isEmpty(s[own])) s[own] = s[openai];
  if (s.provider === 'ChatGPT' && isEmpty(s.chatgptModel)) s.chatgptModel = s.apiModel;
}

// `stored` holds exactly the 88 keys as the file gives them; the answer is a new object.
export function withDefaults(stored: Stored): Settings {
  const s: Stored = { ...stored };
  apply(s, firstRules);
  migrateTts(s);
  applyFallbacks(s);
  apply(s, lastRules(s));
  return s as unknown as Settings;
}
