// Reading a text aloud. English and Chinese go to the program's offline
// voices (the native `synthesize_local_tts`, one request for the whole text,
// played through Web Audio); every other language, and every language when
// the user chose the system voices, goes to the web view's own voices.
// FIXME: the speech queue (pieces synthesised ahead, word timing for local
// speech, the stop fade) replaces the single request here.

import { commands } from '../bindings';
import type { TtsSettings } from '../settings/settingKeys';
import { isDesktopShell } from '../shell';
import { findSpeechWordIndex } from './segmentSpeechText';

export const LOCAL_CODES = new Set(['en', 'zh-Hans', 'zh-Hant', 'yue', 'lzh']);

const voiceLocales: Record<string, string> = {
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

let audioContext: AudioContext | undefined;

function output(): AudioContext {
  if (!audioContext || audioContext.state === 'closed') audioContext = new AudioContext();
  return audioContext;
}

function base64Bytes(text: string): ArrayBuffer {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes.buffer;
}

// One local playback at a time: a new one stops the one before.
let stopCurrent: (() => void) | undefined;

async function speakLocally(request: SpeakRequest): Promise<void> {
  stopCurrent?.();
  let ended = false;
  let source: AudioBufferSourceNode | undefined;
  const finish = () => {
    if (ended) return;
    ended = true;
    if (stopCurrent === stop) stopCurrent = undefined;
    request.onFinish?.();
  };
  const stop = () => {
    try {
      source?.stop();
    } catch {
      // A source that never started has nothing to stop.
    }
    finish();
  };
  stopCurrent = stop;
  request.signal?.addEventListener('abort', stop, { once: true });
  const answer = await commands.synthesizeLocalTts(request.text, request.lang, (request.rate ?? 10) / 10);
  if (ended) return;
  if (answer.status === 'error') {
    finish();
    throw new Error(answer.error);
  }
  const context = output();
  await context.resume().catch(() => undefined);
  const audio = await context.decodeAudioData(base64Bytes(answer.data));
  if (ended) return;
  const gain = context.createGain();
  gain.gain.value = Math.min(1, Math.max(0, (request.volume ?? 100) / 100));
  gain.connect(context.destination);
  source = context.createBufferSource();
  source.buffer = audio;
  source.connect(gain);
  source.onended = finish;
  source.start();
  request.onStartSpeaking?.();
}

function speakWithWebView(request: SpeakRequest): void {
  if (typeof speechSynthesis === 'undefined') {
    request.onFinish?.();
    return;
  }
  const utterance = new SpeechSynthesisUtterance(request.text);
  const locale = voiceLocale(request.lang);
  utterance.lang = locale;
  utterance.rate = (request.rate ?? 10) / 10;
  utterance.volume = (request.volume ?? 100) / 100;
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
  if (provider !== 'WebSpeech' && isDesktopShell() && LOCAL_CODES.has(request.lang)) return speakLocally(request);
  speakWithWebView(request);
}
