import { describe, expect, it } from 'vitest';
import { serviceAddresses } from '../serviceAddresses';
import { withDefaults } from './defaults';
import { settingKeys } from './settingKeys';

const read = (stored: Record<string, unknown>) => withDefaults(stored) as unknown as Record<string, unknown>;

describe('settings defaults', () => {
  it('has exactly 88 keys', () => {
    expect(settingKeys).toHaveLength(88);
    expect(new Set(settingKeys).size).toBe(88);
  });

  it('fills an empty file with every default', () => {
    expect(read({})).toEqual({
      apiKeys: '',
      apiURL: serviceAddresses.openaiApi,
      apiURLPath: '/v1/chat/completions',
      apiModel: 'gpt-5-nano',
      provider: 'OpenAI',
      autoTranslate: false,
      defaultTranslateMode: 'translate',
      defaultTargetLanguage: 'zh-Hans',
      writingTargetLanguage: 'en',
      alwaysShowIcons: false,
      i18n: 'en',
      disableCollectingStatistics: false,
      selectInputElementsText: true,
      readSelectedWordsFromInputElementsText: false,
      themeType: 'followTheSystem',
      automaticCheckForUpdates: true,
      enableBackgroundBlur: false,
      languageDetectionEngine: 'baidu',
      proxy: {
        enabled: false,
        protocol: 'HTTP',
        server: '127.0.0.1',
        port: '1080',
        basicAuth: { username: '', password: '' },
        noProxy: 'localhost,127.0.0.1',
      },
      ollamaAPIURL: 'http://127.0.0.1:11434',
      miniMaxAPIModel: 'MiniMax-M3',
      groqAPIURL: serviceAddresses.groqApi,
      groqAPIURLPath: '/openai/v1/chat/completions',
      liteLLMAPIURL: 'http://localhost:4000',
      claudeAPIURL: serviceAddresses.claudeApi,
      claudeAPIURLPath: '/v1/messages',
      geminiAPIURL: serviceAddresses.geminiApi,
      fontSize: 15,
      uiFontSize: 14,
      iconSize: 15,
      azMaxWords: 1024,
      hideTheIconInTheDock: true,
      ollamaModelLifetimeInMemory: '5m',
      thinkingEnabled: false,
    });
  });

  // [stored, key, expected]: "when empty" takes absent, null, false, 0 and "";
  // "when absent" only absent and null.
  it.each([
    [{ fontSize: 0 }, 'fontSize', 0],
    [{ fontSize: null }, 'fontSize', 15],
    [{ apiModel: '' }, 'apiModel', 'gpt-5-nano'],
    [{ apiModel: null }, 'apiModel', 'gpt-5-nano'],
    [{ provider: false }, 'provider', 'OpenAI'],
    [{ provider: 0 }, 'provider', 'OpenAI'],
    [{ geminiAPIURL: '' }, 'geminiAPIURL', ''],
    [{ geminiAPIURL: null }, 'geminiAPIURL', serviceAddresses.geminiApi],
    [{ groqAPIURL: '' }, 'groqAPIURL', serviceAddresses.groqApi],
    [{ selectInputElementsText: false }, 'selectInputElementsText', false],
    [{ hideTheIconInTheDock: false }, 'hideTheIconInTheDock', false],
    [{ automaticCheckForUpdates: false }, 'automaticCheckForUpdates', false],
    [{ ollamaModelLifetimeInMemory: '' }, 'ollamaModelLifetimeInMemory', ''],
    [{ disableCollectingStatistics: true }, 'disableCollectingStatistics', true],
    [{ themeType: 'dark' }, 'themeType', 'dark'],
    [{ i18n: '' }, 'i18n', 'en'],
    [{ enableMica: true }, 'enableBackgroundBlur', true],
    [{ enableMica: false, enableBackgroundBlur: null }, 'enableBackgroundBlur', false],
    [{ enableMica: true, enableBackgroundBlur: false }, 'enableBackgroundBlur', false],
    [{ proxy: { enabled: true, server: 'p' } }, 'proxy', { enabled: true, server: 'p' }],
    [{ hotkey: undefined }, 'hotkey', undefined],
  ])('reads %j: %s is %j', (stored, key, expected) => {
    expect(read(stored)[key]).toEqual(expected);
  });

  it('migrates the earlier speech provider and keeps the rest of tts', () => {
    const stored = { tts: { provider: 'EdgeTTS', rate: 12 } };
    expect(read(stored).tts).toEqual({ provider: 'LocalTTS', rate: 12 });
    expect(stored.tts.provider).toBe('EdgeTTS');
    expect(read({ tts: { provider: 'WebSpeech' } }).tts).toEqual({ provider: 'WebSpeech' });
    expect(read({}).tts).toBeUndefined();
  });

  it('copies the OpenAI values into empty Azure ones after their own defaults', () => {
    const s = read({ provider: 'Azure', apiKeys: 'sk-1', azureAPIModel: 'mine' });
    expect(s.azureAPIKeys).toBe('sk-1');
    expect(s.azureAPIURL).toBe(serviceAddresses.openaiApi);
    expect(s.azureAPIURLPath).toBe('/v1/chat/completions');
    expect(s.azureAPIModel).toBe('mine');
    expect(read({ provider: 'OpenAI', apiKeys: 'sk-1' }).azureAPIKeys).toBeUndefined();
  });

  it('gives the ChatGPT service the OpenAI model only when it is the provider', () => {
    expect(read({ provider: 'ChatGPT', apiModel: 'gpt-x' }).chatgptModel).toBe('gpt-x');
    expect(read({ provider: 'ChatGPT', chatgptModel: 'own' }).chatgptModel).toBe('own');
    expect(read({ apiModel: 'gpt-x' }).chatgptModel).toBeUndefined();
  });

  it('never changes the object it reads', () => {
    const stored = { provider: 'Azure', proxy: null };
    read(stored);
    expect(stored).toEqual({ provider: 'Azure', proxy: null });
  });
});
