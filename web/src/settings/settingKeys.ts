// The settings object: the 88 keys of config.json that the front end knows,
// with their types. Keys of the file outside this list are not part of the
// object, but every save keeps them in the file.

export type ProxyProtocol = 'HTTP' | 'HTTPS';

export interface BasicAuth {
  username?: string;
  password?: string;
}

export interface ProxyConfig {
  enabled?: boolean;
  protocol?: ProxyProtocol;
  server?: string;
  port?: string;
  basicAuth?: BasicAuth;
  noProxy?: string;
}

export interface TtsVoice {
  lang: string;
  voice: string;
}

export interface TtsSettings {
  provider?: 'LocalTTS' | 'WebSpeech' | 'EdgeTTS';
  voices?: TtsVoice[];
  rate?: number;
  volume?: number;
}

export interface Settings {
  provider: string;
  defaultTranslateMode: string;
  defaultTargetLanguage: string;
  writingTargetLanguage: string;
  languageDetectionEngine: string;
  autoTranslate: boolean;
  thinkingEnabled: boolean;
  i18n: string;
  themeType: string;
  enableBackgroundBlur: boolean;
  enableMica?: boolean;
  fontSize: number;
  uiFontSize: number;
  iconSize: number;
  alwaysShowIcons: boolean;
  restorePreviousPosition?: boolean;
  runAtStartup?: boolean;
  selectInputElementsText: boolean;
  readSelectedWordsFromInputElementsText: boolean;
  disableCollectingStatistics: boolean;
  allowUsingClipboardWhenSelectedTextNotAvailable?: boolean;
  pinned?: boolean;
  autoCollect?: boolean;
  hideTheIconInTheDock: boolean;
  autoHideWindowWhenOutOfFocus?: boolean;
  useCompactLookup?: boolean;
  automaticCheckForUpdates: boolean;
  tts?: TtsSettings;
  proxy: ProxyConfig;
  hotkey?: string;
  displayWindowHotkey?: string;
  ocrHotkey?: string;
  quickTranslatorHotkey?: string;
  writingHotkey?: string;
  writingNewlineHotkey?: string;
  apiKeys: string;
  apiURL: string;
  apiURLPath: string;
  apiModel: string;
  customModelName?: string;
  noModelsAPISupport?: boolean;
  azureAPIKeys?: string;
  azureAPIURL?: string;
  azureAPIURLPath?: string;
  azureAPIModel?: string;
  azMaxWords: number;
  chatgptModel?: string;
  miniMaxGroupID?: string;
  miniMaxAPIKey?: string;
  miniMaxAPIModel: string;
  moonshotAPIKey?: string;
  moonshotAPIModel?: string;
  geminiAPIURL?: string;
  geminiAPIKey?: string;
  geminiAPIModel?: string;
  ollamaAPIURL: string;
  ollamaAPIModel?: string;
  ollamaCustomModelName?: string;
  ollamaModelLifetimeInMemory: string;
  groqAPIURL: string;
  groqAPIURLPath: string;
  groqAPIModel?: string;
  groqAPIKey?: string;
  groqCustomModelName?: string;
  claudeAPIURL: string;
  claudeAPIURLPath: string;
  claudeAPIModel?: string;
  claudeAPIKey?: string;
  claudeCustomModelName?: string;
  claudeThinking?: boolean;
  claudeThinkingLevel?: 'low' | 'medium' | 'high';
  kimiRefreshToken?: string;
  kimiAccessToken?: string;
  chatglmAccessToken?: string;
  chatglmRefreshToken?: string;
  cohereAPIKey?: string;
  cohereAPIModel?: string;
  deepSeekAPIKey?: string;
  deepSeekAPIModel?: string;
  cerebrasAPIKey?: string;
  cerebrasAPIModel?: string;
  teamoRouterAPIKey?: string;
  teamoRouterAPIModel?: string;
  openRouterAPIKey?: string;
  openRouterAPIModel?: string;
  liteLLMAPIURL: string;
  liteLLMAPIKey?: string;
  liteLLMAPIModel?: string;
}

export type SettingKey = keyof Settings;

// The type checker holds this list to exactly the keys of Settings.
const keyTable: Record<SettingKey, true> = {
  provider: true,
  defaultTranslateMode: true,
  defaultTargetLanguage: true,
  writingTargetLanguage: true,
  languageDetectionEngine: true,
  autoTranslate: true,
  thinkingEnabled: true,
  i18n: true,
  themeType: true,
  enableBackgroundBlur: true,
  enableMica: true,
  fontSize: true,
  uiFontSize: true,
  iconSize: true,
  alwaysShowIcons: true,
  restorePreviousPosition: true,
  runAtStartup: true,
  selectInputElementsText: true,
  readSelectedWordsFromInputElementsText: true,
  disableCollectingStatistics: true,
  allowUsingClipboardWhenSelectedTextNotAvailable: true,
  pinned: true,
  autoCollect: true,
  hideTheIconInTheDock: true,
  autoHideWindowWhenOutOfFocus: true,
  useCompactLookup: true,
  automaticCheckForUpdates: true,
  tts: true,
  proxy: true,
  hotkey: true,
  displayWindowHotkey: true,
  ocrHotkey: true,
  quickTranslatorHotkey: true,
  writingHotkey: true,
  writingNewlineHotkey: true,
  apiKeys: true,
  apiURL: true,
  apiURLPath: true,
  apiModel: true,
  customModelName: true,
  noModelsAPISupport: true,
  azureAPIKeys: true,
  azureAPIURL: true,
  azureAPIURLPath: true,
  azureAPIModel: true,
  azMaxWords: true,
  chatgptModel: true,
  miniMaxGroupID: true,
  miniMaxAPIKey: true,
  miniMaxAPIModel: true,
  moonshotAPIKey: true,
  moonshotAPIModel: true,
  geminiAPIURL: true,
  geminiAPIKey: true,
  geminiAPIModel: true,
  ollamaAPIURL: true,
  ollamaAPIModel: true,
  ollamaCustomModelName: true,
  ollamaModelLifetimeInMemory: true,
  groqAPIURL: true,
  groqAPIURLPath: true,
  groqAPIModel: true,
  groqAPIKey: true,
  groqCustomModelName: true,
  claudeAPIURL: true,
  claudeAPIURLPath: true,
  claudeAPIModel: true,
  claudeAPIKey: true,
  claudeCustomModelName: true,
  claudeThinking: true,
  claudeThinkingLevel: true,
  kimiRefreshToken: true,
  kimiAccessToken: true,
  chatglmAccessToken: true,
  chatglmRefreshToken: true,
  cohereAPIKey: true,
  cohereAPIModel: true,
  deepSeekAPIKey: true,
  deepSeekAPIModel: true,
  cerebrasAPIKey: true,
  cerebrasAPIModel: true,
  teamoRouterAPIKey: true,
  teamoRouterAPIModel: true,
  openRouterAPIKey: true,
  openRouterAPIModel: true,
  liteLLMAPIURL: true,
  liteLLMAPIKey: true,
  liteLLMAPIModel: true,
};

export const settingKeys = Object.keys(keyTable) as SettingKey[];
