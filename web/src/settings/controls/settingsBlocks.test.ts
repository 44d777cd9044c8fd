import { describe, expect, it } from 'vitest';
import { allLanguages } from '../../lang';
import { actionModelChanges, actionModelState } from './actionModel';
import { downloadShare, formatSize } from './speechDownload';
import { languagesWithVoices, localVoices, voicesForLanguage, type VoiceOption } from './speechVoices';

describe('per-action model', () => {
  it.each([
    [{ name: 'Translate', mode: 'translate' as const }, { custom: false, provider: 'Groq', model: '', thinking: false, thinkingLevel: 'medium' }],
    [{ name: 'x', apiModel: 'm1' }, { custom: true, provider: 'Groq', model: 'm1', thinking: false, thinkingLevel: 'medium' }],
    [
      { name: 'x', provider: 'Claude', thinking: true, thinkingLevel: 'high' as const },
      { custom: true, provider: 'Claude', model: '', thinking: true, thinkingLevel: 'high' },
    ],
  ])('reads %o with the global provider as a fallback', (action, state) => {
    expect(actionModelState(action, 'Groq')).toEqual(state);
  });

  it('writes the four fields while custom, and removes them all otherwise', () => {
    const state = { custom: true, provider: 'Claude', model: 'c', thinking: true, thinkingLevel: 'low' as const };
    expect(actionModelChanges(state)).toEqual({ provider: 'Claude', apiModel: 'c', thinking: true, thinkingLevel: 'low' });
    const off = actionModelChanges({ ...state, custom: false });
    expect(Object.keys(off).sort()).toEqual(['apiModel', 'provider', 'thinking', 'thinkingLevel']);
    expect(Object.values(off).every((v) => v === undefined)).toBe(true);
  });
});

describe('speech voices', () => {
  const codes = (voices: readonly VoiceOption[], used: string[] = []) => languagesWithVoices(allLanguages, voices, used).map((l) => l.code);

  it('offers the languages whose locale has an offline voice, without those in use', () => {
    expect(codes(localVoices).sort()).toEqual(['en', 'lzh', 'yue', 'zh-Hans', 'zh-Hant'].sort());
    expect(codes(localVoices, ['en', 'yue']).sort()).toEqual(['lzh', 'zh-Hans', 'zh-Hant'].sort());
  });

  it('matches a voice by locale or by language part, once per name', () => {
    const voices = [
      { id: 'a', name: 'Anna', locale: 'de-DE' },
      { id: 'b', name: 'Bernd', locale: 'de-AT' },
      { id: 'a2', name: 'Anna', locale: 'de-CH' },
      { id: 'c', name: 'Carla', locale: 'it-IT' },
    ];
    expect(voicesForLanguage(voices, 'de').map((v) => v.id)).toEqual(['a', 'b']);
    expect(codes(voices)).toEqual(['de', 'it']);
    expect(voicesForLanguage(localVoices, 'zh-Hant').map((v) => v.id)).toEqual(['melo-tts-zh-en']);
  });
});

describe('speech download toast', () => {
  it.each([
    [0, '0 B'],
    [-5, '0 B'],
    [Number.NaN, '0 B'],
    [512, '512 B'],
    [1536, '1.5 KB'],
    [157286400, '150 MB'],
    [5 * 1024 ** 4, '5120 GB'],
  ])('writes %d bytes as %s', (bytes, text) => expect(formatSize(bytes)).toBe(text));

  it.each([
    [{ downloaded: 50, total: 200, phase: 'downloading' as const }, 0.25],
    [{ downloaded: 50, total: 0, phase: 'downloading' as const }, 0],
    [{ downloaded: 500, total: 200, phase: 'downloading' as const }, 1],
    [{ downloaded: 0, total: 0, phase: 'extracting' as const }, 1],
  ])('fills the bar for %o to %d', (progress, share) => expect(downloadShare(progress)).toBe(share));
});
