// Speech with the program's offline voices: the text goes to the native
// `synthesize_local_tts` in short pieces, three requested ahead of the one
// playing, and the answers are scheduled on the audio clock back to back.
// One playback per page: a new one stops the one before. The audio output is
// kept for the next playback and only suspended after a while without speech.

import { commands } from '../bindings';
import { getSpeechWordStarts, segmentSpeechText } from './segmentSpeechText';
import { speechPieces } from './speechPieces';

export const LOOKAHEAD = 3;
// Word callbacks fire this much early so the highlight keeps up with the
// voice; audio nodes are released after the same delay so a fade can finish.
const LEAD_MS = 100;
const FADE_S = 0.03;
export const IDLE_MS = 5000;
const SILENCE = 0.01;
const SHORTEST_SPAN_S = 0.05;

export interface LocalSpeech {
  text: string;
  lang: string;
  speed: number;
  volume: number;
  signal?: AbortSignal;
  onFinish?: () => void;
  onStartSpeaking?: () => void;
  onWordBoundary?: (wordIndex: number) => void;
}

let context: AudioContext | undefined;
let stopCurrent: (() => void) | undefined;
let idleTimer: ReturnType<typeof setTimeout> | undefined;

function output(): AudioContext {
  if (!context || context.state === 'closed') context = new AudioContext();
  return context;
}

function startIdleTimer(ctx: AudioContext) {
  clearTimeout(idleTimer);
  idleTimer = setTimeout(() => {
    if (stopCurrent === undefined && ctx.state === 'running') ctx.suspend().catch(() => undefined);
  }, IDLE_MS);
}

function base64Bytes(text: string): ArrayBuffer {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes.buffer;
}

// Where the voice is audible in a piece: the synthesised audio has silence
// at both ends, which the word timing must not count.
function spokenSpan(audio: AudioBuffer): { start: number; length: number } {
  const samples = audio.getChannelData(0);
  let first = -1;
  let last = -1;
  for (let i = 0; i < samples.length; i++) {
    if (Math.abs(samples[i]) >= SILENCE) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return { start: 0, length: SHORTEST_SPAN_S };
  return { start: first / audio.sampleRate, length: Math.max(SHORTEST_SPAN_S, (last - first + 1) / audio.sampleRate) };
}

// The number of each spoken word in the words of the text as given, where
// the views light it: cleaning drops words the voice never says (web
// addresses, list numbers, link targets), so counting on across the pieces
// would light words ahead of the voice. A spoken word that cannot be found
// in the given text has no number.
function givenWordNumbers(text: string, lang: string, pieces: string[]): (number | undefined)[] {
  const given = segmentSpeechText(text, lang).filter((s) => s.isWordLike);
  const numbers: (number | undefined)[] = [];
  let cursor = 0;
  let next = 0;
  for (const piece of pieces) {
    for (const word of segmentSpeechText(piece, lang).filter((s) => s.isWordLike)) {
      const at = text.indexOf(word.text, cursor);
      if (at < 0) {
        numbers.push(undefined);
        continue;
      }
      cursor = at + word.text.length;
      while (next < given.length && given[next].end <= at) next++;
      numbers.push(given[next]?.wordIndex);
    }
  }
  return numbers;
}

type Answer = { status: 'ok'; data: string } | { status: 'error'; error: string };

function synthesize(text: string, lang: string, speed: number): Promise<Answer> {
  return commands.synthesizeLocalTts(text, lang, speed).catch((e: unknown) => ({
    status: 'error' as const,
    error: e instanceof Error ? e.message : String(e),
  }));
}

export async function speakLocally(request: LocalSpeech): Promise<void> {
  stopCurrent?.();
  const ctx = output();
  clearTimeout(idleTimer);
  ctx.resume().catch(() => undefined);
  const gain = ctx.createGain();
  gain.gain.value = Math.min(1, Math.max(0, request.volume));
  gain.connect(ctx.destination);

  const sources: AudioBufferSourceNode[] = [];
  const timers: ReturnType<typeof setTimeout>[] = [];
  let ended = false;
  const release = () =>
    setTimeout(() => {
      for (const source of sources) {
        try {
          source.stop();
        } catch {
          // A source that already ended has nothing to stop.
        }
        source.disconnect();
      }
      gain.disconnect();
    }, LEAD_MS);
  const end = () => {
    ended = true;
    if (stopCurrent === stop) stopCurrent = undefined;
    timers.forEach(clearTimeout);
    request.onFinish?.();
  };
  const stop = () => {
    if (ended) return;
    try {
      const now = ctx.currentTime;
      gain.gain.cancelScheduledValues(now);
      gain.gain.setValueAtTime(gain.gain.value, now);
      gain.gain.linearRampToValueAtTime(0, now + FADE_S);
    } catch {
      // Without the fade the release below still silences the playback.
    }
    release();
    end();
  };
  stopCurrent = stop;
  request.signal?.addEventListener('abort', stop, { once: true });
  if (request.signal?.aborted) {
    stop();
    return;
  }

  try {
    const pieces = speechPieces(request.text);
    if (pieces.length === 0) {
      stop();
      return;
    }
    const firstWords: number[] = [];
    let words = 0;
    for (const piece of pieces) {
      firstWords.push(words);
      words += segmentSpeechText(piece, request.lang).filter((s) => s.isWordLike).length;
    }
    const numbers = request.onWordBoundary ? givenWordNumbers(request.text, request.lang, pieces) : [];
    const answers: Promise<Answer>[] = [];
    const ask = (i: number) => {
      if (i < pieces.length) answers[i] = synthesize(pieces[i], request.lang, request.speed);
    };
    for (let i = 0; i < LOOKAHEAD; i++) ask(i);

    let lastError: string | undefined;
    let scheduled = 0;
    let playing = 0;
    let nextStart = 0;
    let allScheduled = false;
    const endWhenDone = () => {
      if (!allScheduled || playing > 0 || ended) return;
      end();
      release();
      startIdleTimer(ctx);
    };

    for (let i = 0; i < pieces.length; i++) {
      const answer = await answers[i];
      if (ended) return;
      ask(i + LOOKAHEAD);
      if (answer.status === 'error') {
        lastError = answer.error;
        continue;
      }
      let audio: AudioBuffer;
      try {
        audio = await ctx.decodeAudioData(base64Bytes(answer.data));
      } catch {
        continue;
      }
      if (ended) return;
      const source = ctx.createBufferSource();
      source.buffer = audio;
      source.connect(gain);
      sources.push(source);
      const at = Math.max(nextStart, ctx.currentTime);
      source.onended = () => {
        playing--;
        endWhenDone();
      };
      source.start(at);
      nextStart = at + audio.duration;
      playing++;
      scheduled++;
      const report = request.onWordBoundary;
      if (report) {
        const span = spokenSpan(audio);
        getSpeechWordStarts(pieces[i], request.lang).forEach((fraction, place) => {
          const ms = (at + span.start + span.length * fraction - ctx.currentTime) * 1000 - LEAD_MS;
          const number = numbers[firstWords[i] + place];
          if (number !== undefined) timers.push(setTimeout(() => !ended && report(number), Math.max(0, ms)));
        });
      }
      if (scheduled === 1) request.onStartSpeaking?.();
    }
    allScheduled = true;
    if (scheduled === 0) {
      stop();
      if (lastError !== undefined) throw new Error(lastError);
      return;
    }
    endWhenDone();
  } catch (e) {
    stop();
    throw e;
  }
}
