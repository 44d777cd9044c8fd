// The words of a text as speech reports them: the web view's word segmenter
// for the language, or, where it has none, Han characters one by one and
// runs of letters and digits (joined across an apostrophe). Offsets are in
// UTF-16 code units, as the web view reports word boundaries.

export interface SpeechSegment {
  text: string;
  start: number;
  end: number;
  isWordLike: boolean;
  wordIndex?: number;
}

const segmenterLocales: Record<string, string> = { 'zh-Hans': 'zh-CN', lzh: 'zh-CN', 'zh-Hant': 'zh-TW', yue: 'zh-HK' };
const segmenters = new Map<string, Intl.Segmenter>();

function segmenterFor(code: string): Intl.Segmenter | undefined {
  if (typeof Intl === 'undefined' || typeof Intl.Segmenter !== 'function') return undefined;
  const locale = segmenterLocales[code] ?? code;
  let segmenter = segmenters.get(locale);
  if (!segmenter) {
    try {
      segmenter = new Intl.Segmenter(locale, { granularity: 'word' });
    } catch {
      segmenter = new Intl.Segmenter(undefined, { granularity: 'word' });
    }
    segmenters.set(locale, segmenter);
  }
  return segmenter;
}

// A Han character where a word starts is a word by itself; a run that
// starts with another letter takes Han characters in.
const wordRun = /\p{Script=Han}|[\p{L}\p{N}]+(?:['’][\p{L}\p{N}]+)*/gu;

export function fallbackSegments(text: string): { text: string; start: number; isWordLike: boolean }[] {
  const segments: { text: string; start: number; isWordLike: boolean }[] = [];
  let last = 0;
  for (const m of text.matchAll(wordRun)) {
    const word = m[0];
    if (m.index > last) segments.push({ text: text.slice(last, m.index), start: last, isWordLike: false });
    segments.push({ text: word, start: m.index, isWordLike: true });
    last = m.index + word.length;
  }
  if (last < text.length) segments.push({ text: text.slice(last), start: last, isWordLike: false });
  return segments;
}

export function segmentSpeechText(text: string, code: string, useSegmenter = true): SpeechSegment[] {
  const segmenter = useSegmenter ? segmenterFor(code) : undefined;
  const raw = segmenter
    ? [...segmenter.segment(text)].map((s) => ({ text: s.segment, start: s.index, isWordLike: Boolean(s.isWordLike) }))
    : fallbackSegments(text);
  let words = 0;
  return raw.map((s) => ({
    ...s,
    end: s.start + s.text.length,
    ...(s.isWordLike ? { wordIndex: words++ } : {}),
  }));
}

// The word at a character offset, else the first word after it.
export function findSpeechWordIndex(text: string, code: string, offset: number): number | undefined {
  const words = segmentSpeechText(text, code).filter((s) => s.isWordLike);
  return (words.find((s) => s.start <= offset && offset < s.end) ?? words.find((s) => s.start > offset))?.wordIndex;
}

const pauses = /[，,、；;：:]/gu;
const stops = /[。．.！!？?…]/gu;
const vowelGroups = /[aeiouyàáâäèéêëìíîïòóôöùúûüæø]+/giu;
const hasHan = /\p{Script=Han}/u;

// How long a segment takes to speak, relative to the others: Han characters
// one beat each, other words by their syllables, punctuation as pauses.
function weight(s: SpeechSegment): number {
  if (s.isWordLike) {
    if (hasHan.test(s.text)) return [...s.text].length;
    return Math.max(1, s.text.match(vowelGroups)?.length ?? 0) + 0.3;
  }
  return 0.6 * (s.text.match(pauses)?.length ?? 0) + (s.text.match(stops)?.length ?? 0);
}

// For each word, the estimated fraction of the speaking time at which it starts.
export function getSpeechWordStarts(text: string, code: string): number[] {
  const segments = segmentSpeechText(text, code);
  const weights = segments.map(weight);
  const total = weights.reduce((a, b) => a + b, 0);
  const starts: number[] = [];
  let before = 0;
  segments.forEach((s, i) => {
    if (s.isWordLike) starts.push(total === 0 ? 0 : before / total);
    before += weights[i];
  });
  return starts;
}
