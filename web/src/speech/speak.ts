// Reading a text aloud. English and Chinese go to the program's offline
// voices (the speech queue of localPlayback); every other language, and every
// language when the user chose the system voices, goes to the web view's own
// voices.

import type { TtsSettings } from '../settings/settingKeys';
import { isDesktopShell } from '../shell';
import { speakLocally } from './localPlayback';
import { findSpeechWordIndex } from './segmentSpeechText';

export const LOCAL_CODES = new Set(['en', 'zh-Hans', 'zh-Hant', 'yue', 'lzh']);

export const voiceLocales: Record<string, string> = {
  en: 'en-US',
  'zh-Hans': 'zh-CN',
  'zh-Hant': 'zh-TW',
  yue: 'zh-HK',
  lzh: 'zh-CN',
  ja: 'ja-JP',
  ko: 'ko-KR',
  fr: 'fr-FR',
  de: 'de-DE',
  es: 'es-ES',
  it: 'it-IT',
  ru: 'ru-RU',
  pt: 'pt-PT',
  nl: 'nl-NL',
  pl: 'pl-PL',
  ar: 'ar-001',
  bg: 'bg-BG',
  ca: 'ca-ES',
  cs: 'cs-CZ',
  da: 'da-DK',
  el: 'el-GR',
  fi: 'fi-FI',
  he: 'he-IL',
  hi: 'hi-IN',
  hr: 'hr-HR',
  id: 'id-ID',
  vi: 'vi-VN',
  sv: 'sv-SE',
};

export const voiceLocale = (code: string) => voiceLocales[code] ?? 'en-US';

export interface SpeakRequest {
  provider?: TtsSettings['provider'];
  text: string;
  lang: string;
  voice?: string;
  rate?: number;
  volume?: number;
  signal?: AbortSignal;
  onFinish?: () => void;
  onStartSpeaking?: () => void;
  onWordBoundary?: (wordIndex: number) => void;
}

// The voice chosen for a language in the speech settings.
export const voiceFor = (tts: TtsSettings | undefined, lang: string) => tts?.voices?.find((v) => v.lang === lang)?.voice;

// A web view without speech voices cannot speak this text at all; saying so
// lets the speaker control report it instead of looking as if it had spoken.
export const NO_SYSTEM_VOICES = 'this system offers no speech voices';

function speakWithWebView(request: SpeakRequest, speed: number, volume: number): void {
  if (typeof speechSynthesis === 'undefined') {
    request.onFinish?.();
    throw new Error(NO_SYSTEM_VOICES);
  }
  const utterance = new SpeechSynthesisUtterance(request.text);
  const locale = voiceLocale(request.lang);
  utterance.lang = locale;
  utterance.rate = speed;
  utterance.volume = volume;
  const voices = speechSynthesis.getVoices();
  const voice = voices.find((v) => v.voiceURI === request.voice) ?? voices.find((v) => v.lang === locale);
  if (voice) utterance.voice = voice;
  if (request.onWordBoundary) {
    const report = request.onWordBoundary;
    utterance.onboundary = (e) => {
      const index = findSpeechWordIndex(request.text, request.lang, e.charIndex);
      if (index !== undefined) report(index);
    };
  }
  utterance.onend = () => request.onFinish?.();
  utterance.onerror = () => request.onFinish?.();
  request.signal?.addEventListener('abort', () => speechSynthesis.cancel(), { once: true });
  request.onStartSpeaking?.();
  speechSynthesis.speak(utterance);
}

export async function speak(request: SpeakRequest): Promise<void> {
  const provider = request.provider ?? 'LocalTTS';
  const speed = (request.rate ?? 10) / 10;
  const volume = (request.volume ?? 100) / 100;
  if (provider !== 'WebSpeech' && isDesktopShell() && LOCAL_CODES.has(request.lang)) {
    return speakLocally({ ...request, speed, volume });
  }
  speakWithWebView(request, speed, volume);
}
