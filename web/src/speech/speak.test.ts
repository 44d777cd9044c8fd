// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeWav } from '../../tests/support/fakeAudioContext';
import { flush, installFakeSpeech, output, type SynthesisRequest } from '../../tests/support/fakeSpeech';
import { IDLE_MS } from './localPlayback';
import { NO_SYSTEM_VOICES, speak, type SpeakRequest } from './speak';

let requests: SynthesisRequest[];
let answerAll: (duration?: number) => Promise<void>;
const asked = () => requests.map((r) => r.text);

function playback(overrides: Partial<SpeakRequest> = {}) {
  const events: string[] = [];
  const words: number[] = [];
  const request: SpeakRequest = {
    text: '你好。Hello there. 今天天气很好。Good night.',
    lang: 'zh-Hans',
    onFinish: () => events.push('finish'),
    onStartSpeaking: () => events.push('start'),
    onWordBoundary: (i) => words.push(i),
    ...overrides,
  };
  const done = speak(request).then(
    () => events.push('done'),
    (e: Error) => events.push(`failed: ${e.message}`),
  );
  return { events, words, done };
}

beforeEach(() => {
  vi.useFakeTimers();
  ({ requests, answerAll } = installFakeSpeech());
});
afterEach(() => vi.useRealTimers());

describe('local speech', () => {
  it('asks three pieces ahead and plays them back to back, then suspends the output when idle', async () => {
    const { events } = playback();
    await flush();
    expect(asked()).toEqual(['你好。', 'Hello there.', '今天天气很好。']);
    expect(requests.map((r) => [r.lang, r.rate])).toEqual(Array(3).fill(['zh-Hans', 1]));

    requests[0].answer(fakeWav('你好。', 1));
    await flush();
    expect(asked()).toHaveLength(4);
    expect(events).toEqual(['start']);
    output().advance(0.5);
    await answerAll(1);
    expect(output().sources.map((s) => [s.text, s.startedAt])).toEqual([
      ['你好。', 0],
      ['Hello there.', 1],
      ['今天天气很好。', 2],
      ['Good night.', 3],
    ]);
    expect(events).toEqual(['start', 'done']);

    output().advance(3.4);
    expect(events).toEqual(['start', 'done']);
    output().advance(0.2);
    expect(events).toEqual(['start', 'done', 'finish']);
    expect(output().state).toBe('running');
    vi.advanceTimersByTime(IDLE_MS);
    expect(output().state).toBe('suspended');
  });

  it('a piece that arrives late starts at the current time, not in the past', async () => {
    playback({ text: 'One. Two.' });
    await flush();
    requests[0].answer(fakeWav('One.', 1));
    await flush();
    output().advance(2.5);
    requests[1].answer(fakeWav('Two.', 1));
    await flush();
    expect(output().sources.map((s) => s.startedAt)).toEqual([0, 2.5]);
  });

  it('a stop fades out, ends the playback once and asks for nothing more', async () => {
    const controller = new AbortController();
    const { events } = playback({ signal: controller.signal });
    await flush();
    requests[0].answer(fakeWav('你好。', 1));
    await flush();
    output().advance(0.4);
    controller.abort();
    expect(events).toEqual(['start', 'finish']);
    const [[target, fadedBy]] = output().gains[0].ramps;
    expect([target, fadedBy.toFixed(3)]).toEqual([0, '0.430']);
    expect(output().sources[0].stopped).toBe(false);
    vi.advanceTimersByTime(100);
    expect(output().sources[0].stopped).toBe(true);
    expect(output().gains[0].disconnected).toBe(true);

    await answerAll();
    expect(asked()).toHaveLength(4);
    expect(output().sources).toHaveLength(1);
    await flush();
    expect(events).toEqual(['start', 'finish', 'done']);
  });

  it('a second playback stops the first', async () => {
    const first = playback({ text: 'First one.' });
    await flush();
    const second = playback({ text: 'Second one.' });
    expect(first.events).toEqual(['finish']);
    await flush();
    await answerAll();
    expect(output().sources.map((s) => s.text)).toEqual(['Second one.']);
    expect(second.events).toEqual(['start', 'done']);
  });

  it('skips a piece that fails or cannot be decoded and plays the others back to back', async () => {
    const { events } = playback({ text: 'One. Two. undecodable. Four.' });
    await flush();
    requests[0].answer(fakeWav('One.', 1));
    requests[1].fail('synthesize TTS task failed: boom');
    requests[2].answer(fakeWav('undecodable', 1));
    await flush();
    requests[3].answer(fakeWav('Four.', 1));
    await flush();
    expect(output().sources.map((s) => [s.text, s.startedAt])).toEqual([
      ['One.', 0],
      ['Four.', 1],
    ]);
    expect(events).toEqual(['start', 'done']);
  });

  it('fails with the last error, after finishing, when no piece could be played', async () => {
    const { events, done } = playback({ text: 'One. Two.' });
    await flush();
    requests[0].fail('TTS produced no audio');
    requests[1].fail('failed to load en TTS model');
    await done;
    expect(events).toEqual(['finish', 'failed: failed to load en TTS model']);
  });

  it('a text that is only a web address finishes at once without a request', async () => {
    const { events, done } = playback({ text: 'https://example.com/page' });
    await done;
    expect(events).toEqual(['finish', 'done']);
    expect(requests).toEqual([]);
  });

  it('reports each word shortly before its estimated start, counted on across pieces', async () => {
    const { words } = playback({ text: 'Hello world. Go now.', lang: 'en' });
    await flush();
    await answerAll(1);
    // Pieces at 0 s and 1 s, each heard from 0.1 s for 0.8 s; "Hello" and
    // "world" weigh 2.3 and 1.3, "Go" and "now" 1.3 each plus the stop's 1.
    const times: [number, number][] = [];
    for (let ms = 0; ms <= 2000; ms += 5) {
      const before = words.length;
      vi.advanceTimersByTime(5);
      for (const w of words.slice(before)) times.push([w, ms + 5]);
    }
    const at = (from: number, fraction: number) => Math.max(0, Math.round((from + 0.1 + 0.8 * fraction) * 1000 - 100));
    const expected = [at(0, 0), at(0, 2.3 / 4.6), at(1, 0), at(1, 1.3 / 3.6)];
    expect(times.map(([w]) => w)).toEqual([0, 1, 2, 3]);
    times.forEach(([, ms], i) => expect(Math.abs(ms - expected[i])).toBeLessThanOrEqual(5));
  });

  it('numbers the spoken words as words of the given text, which has words the voice skips', async () => {
    const { words } = playback({ text: '1. See [docs](https://x.org/docs) now.\n2. Go.', lang: 'en' });
    await flush();
    await answerAll(1);
    vi.advanceTimersByTime(3000);
    // Given: 1 See docs https x.org docs now 2 Go; spoken: See docs now. Go.
    expect(words).toEqual([1, 2, 6, 8]);
  });

  it('passes the speed on as rate/10 and a volume of 0 silences the output', async () => {
    playback({ text: 'Quiet.', lang: 'en', rate: 5, volume: 0 });
    await flush();
    expect(requests[0].rate).toBe(0.5);
    expect(output().gains[0].value).toBe(0);
  });
});

describe('web view voices', () => {
  let spoken: SpeechSynthesisUtterance[];
  const voices = [
    { voiceURI: 'en-voice', lang: 'en-US' },
    { voiceURI: 'ja-voice', lang: 'ja-JP' },
  ] as SpeechSynthesisVoice[];
  beforeEach(() => {
    spoken = [];
    class Utterance {
      lang = '';
      rate = 1;
      volume = 1;
      voice?: SpeechSynthesisVoice;
      constructor(public text: string) {}
    }
    vi.stubGlobal('SpeechSynthesisUtterance', Utterance);
    vi.stubGlobal('speechSynthesis', {
      getVoices: () => voices,
      speak: (u: SpeechSynthesisUtterance) => spoken.push(u),
      cancel: () => undefined,
    });
  });
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['LocalTTS', 'ja', 'こんにちは', 'ja-JP', 'ja-voice'],
    ['WebSpeech', 'en', 'Hello', 'en-US', 'en-voice'],
  ] as const)('%s speaks %s through the web view voice of its locale', async (provider, lang, text, locale, voice) => {
    await speak({ provider, lang, text, rate: 10, volume: 0 });
    expect(requests).toEqual([]);
    expect(spoken.map((u) => [u.text, u.lang, u.voice?.voiceURI, u.rate, u.volume])).toEqual([[text, locale, voice, 1, 0]]);
  });

  it('says so when the web view has no speech voices', async () => {
    vi.stubGlobal('speechSynthesis', undefined);
    const finished = vi.fn();
    await expect(speak({ lang: 'ja', text: 'こんにちは', onFinish: finished })).rejects.toThrow(NO_SYSTEM_VOICES);
    expect(finished).toHaveBeenCalledOnce();
  });
});
