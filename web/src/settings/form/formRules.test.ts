import { describe, expect, it, vi } from 'vitest';
import { defaultProxy } from '../defaults';
import type { Settings } from '../settingKeys';
import { desiredOpenAIPath, openAIPathAfterChange } from './openaiPath';
import { missingRequired } from './providerFields';
import { saveForm, type SaveSteps } from './saveForm';

describe('the OpenAI path rule', () => {
  it.each([
    ['gpt-5-mini', '/v1/responses'],
    ['gpt-5', '/v1/responses'],
    [' GPT-4o ', '/v1/responses'],
    ['gpt-4.1-nano', '/v1/responses'],
    ['o1', '/v1/responses'],
    ['o3-mini', '/v1/responses'],
    ['gpt-4', '/v1/chat/completions'],
    ['gpt-3.5-turbo', '/v1/chat/completions'],
    ['gpt-50', '/v1/chat/completions'],
    ['omni', '/v1/chat/completions'],
    ['', '/v1/chat/completions'],
  ])('%s goes to %s', (model, path) => expect(desiredOpenAIPath(model)).toBe(path));

  const values = { provider: 'OpenAI', apiModel: 'gpt-3.5-turbo', apiURLPath: '/v1/chat/completions' };
  it('switches the path when the model changes, and back', () => {
    expect(openAIPathAfterChange({ ...values, apiModel: 'gpt-5-mini' }, 'apiModel')).toBe('/v1/responses');
    expect(openAIPathAfterChange({ ...values, apiURLPath: '/v1/responses' }, 'apiModel')).toBe('/v1/chat/completions');
  });
  it('follows the custom name only while the custom model is chosen', () => {
    const custom = { ...values, apiModel: '__custom__', customModelName: 'o4-mini' };
    expect(openAIPathAfterChange(custom, 'customModelName')).toBe('/v1/responses');
    expect(openAIPathAfterChange({ ...values, customModelName: 'o4-mini' }, 'customModelName')).toBeUndefined();
  });
  it('leaves other providers and other fields alone', () => {
    expect(openAIPathAfterChange({ ...values, provider: 'Groq', apiModel: 'gpt-5' }, 'apiModel')).toBeUndefined();
    expect(openAIPathAfterChange({ ...values, apiModel: 'gpt-5' }, 'fontSize')).toBeUndefined();
  });
});

describe('required fields', () => {
  it.each([
    [{ provider: 'Claude', claudeAPIModel: 'm', claudeAPIURL: 'u', claudeAPIURLPath: 'p' }, { claudeAPIKey: 'Claude API Key' }],
    [{ provider: 'OpenAI', apiKeys: 'k', apiModel: 'm', apiURL: 'u', apiURLPath: 'p', claudeAPIKey: '' }, {}],
    [{ provider: 'LiteLLM', liteLLMAPIURL: 'u', liteLLMAPIModel: 'm' }, {}],
    [{ provider: 'Groq', groqAPIKey: ' ', groqAPIModel: '__custom__', groqAPIURL: 'u', groqAPIURLPath: 'p' }, { groqAPIKey: 'Groq API Key', groqCustomModelName: 'Custom Model Name' }],
    [{ provider: 'Azure', azureAPIKeys: 'k', azureAPIModel: 'm', azureAPIURL: 'u', azureAPIURLPath: 'p', azMaxWords: 0 }, {}],
    [{ provider: '' }, { provider: 'Default service provider' }],
  ] as [Partial<Settings>, object][])('%o misses %o', (values, missing) => expect(missingRequired(values)).toEqual(missing));
});

describe('Save', () => {
  const values = { provider: 'OpenAI', themeType: 'dark', runAtStartup: true, proxy: defaultProxy() } as Settings;
  const before = { provider: 'Claude' } as Settings;
  function steps(log: string[], overrides: Partial<SaveSteps> = {}): SaveSteps {
    return {
      getSettings: async () => (log.push('read'), before),
      autostart: {
        enable: async () => void log.push('enable'),
        disable: async () => void log.push('disable'),
        isEnabled: async () => (log.push('isEnabled'), false),
      },
      saveSettings: async (v) => void log.push(`save runAtStartup=${v.runAtStartup}`),
      reloadThemeType: () => log.push('theme'),
      trackEvent: (name) => log.push(name),
      showSaved: () => log.push('toast'),
      setSettings: () => log.push('setSettings'),
      onSave: (b) => void log.push(`onSave ${b.provider}`),
      ...overrides,
    };
  }

  it('runs its steps in order, writing what the autostart plug-in reports', async () => {
    const log: string[] = [];
    const written = await saveForm(values, steps(log));
    expect(log).toEqual(['read', 'enable', 'isEnabled', 'save runAtStartup=false', 'theme', 'save_settings', 'toast', 'setSettings', 'onSave Claude']);
    expect(written.runAtStartup).toBe(false);
  });

  it('goes on past a refused autostart change', async () => {
    const log: string[] = [];
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const refused = { enable: () => Promise.reject(new Error('no')), disable: async () => undefined, isEnabled: async () => true };
    await saveForm(values, steps(log, { autostart: refused }));
    expect(log).toContain('save runAtStartup=true');
    expect(error).toHaveBeenCalledWith('err', expect.any(Error));
    error.mockRestore();
  });

  it('stops at a failed write: no toast, no event, no hotkeys', async () => {
    const log: string[] = [];
    const failing = steps(log, { saveSettings: () => Promise.reject(new Error('Permission denied')) });
    await expect(saveForm(values, failing)).rejects.toThrow('Permission denied');
    expect(log).toEqual(['read', 'enable', 'isEnabled']);
  });
});
