// The voice choices of the speech settings: the program's four offline
// voices, or the web view's own, and which of them fit a language.

import type { LanguageChoice } from '../../lang/languageTable';
import { voiceLocales } from '../../speech/speak';

export interface VoiceOption {
  // The identifier stored in the settings.
  id: string;
  name: string;
  locale: string;
}

export const localVoices: readonly VoiceOption[] = [
  { id: 'melo-tts-zh-en', name: 'MeloTTS Chinese + English', locale: 'zh-CN' },
  { id: 'melo-tts-zh-en', name: 'MeloTTS Chinese + English', locale: 'zh-TW' },
  { id: 'melo-tts-zh-en', name: 'MeloTTS Chinese + English', locale: 'zh-HK' },
  { id: 'kokoro-en', name: 'Kokoro English', locale: 'en-US' },
];

export function webViewVoices(): VoiceOption[] {
  if (typeof speechSynthesis === 'undefined') return [];
  return speechSynthesis.getVoices().map((v) => ({ id: v.voiceURI, name: v.name, locale: v.lang }));
}

// Languages that have a locale and a voice of exactly that locale, without
// those that other rows use.
export function languagesWithVoices(languages: readonly LanguageChoice[], voices: readonly VoiceOption[], used: readonly string[]) {
  return languages.filter((l) => {
    const locale = voiceLocales[l.code];
    return locale !== undefined && !used.includes(l.code) && voices.some((v) => v.locale === locale);
  });
}

// The voices of a language's locale, or of its language part, once per name.
export function voicesForLanguage(voices: readonly VoiceOption[], code: string): VoiceOption[] {
  const locale = voiceLocales[code];
  const seen = new Set<string>();
  return voices.filter((v) => {
    if (v.locale !== locale && v.locale.split('-')[0] !== code) return false;
    if (seen.has(v.name)) return false;
    seen.add(v.name);
    return true;
  });
}
