// The request that asks the language-model service which spans on screen the
// user most likely wants translated: the screen context read through the
// accessibility interface, a fingerprint of the user's own lookups, and the
// prompts around them. All pure.

import type { AxContext } from '../bindings';

const DAY_MS = 86_400_000;

export interface HistorySample {
  text: string;
  createdAt: number;
}

// White space collapsed and trimmed; beyond `limit` characters cut with "…".
export function clipText(text: string | undefined | null, limit: number): string {
  if (!text) return '';
  const flat = text.replace(/\s+/g, ' ').trim();
  return flat.length > limit ? `${flat.slice(0, limit)}…` : flat;
}

const blank = (text: string | undefined) => !text || text.trim() === '';

export function buildScreenContext(context: AxContext): string {
  const blocks: string[] = [];
  if (!blank(context.selectedText)) blocks.push(`USER_SELECTED: "${clipText(context.selectedText, 200)}"`);
  if (!blank(context.hoveredText)) blocks.push(`UNDER_CURSOR: "${clipText(context.hoveredText, 220)}"`);
  if (!blank(context.focusedText)) blocks.push(`FOCUSED_ELEMENT: "${clipText(context.focusedText, 600)}"`);
  if (context.paragraphs.length > 0)
    blocks.push(['WINDOW_PARAGRAPHS:', ...context.paragraphs.map((p) => clipText(p, 280))].join('\n'));
  if (context.appName)
    blocks.push(`APP: ${context.appName}${context.appBundleId ? ` (${context.appBundleId})` : ''}`);
  return blocks.join('\n\n');
}

// Whether the context holds any text worth a request (an application name alone is not).
export function hasReadableText(context: AxContext): boolean {
  return !(blank(context.focusedText) && blank(context.hoveredText) && blank(context.selectedText))
    || context.paragraphs.length > 0;
}

const wordsOf = (text: string) => text.trim().split(/\s+/).filter(Boolean);

export function buildLookupFingerprint(samples: HistorySample[], now: number): string {
  if (samples.length === 0) return 'No prior lookups recorded.';
  const counts = [0, 0, 0, 0];
  for (const { createdAt } of samples) {
    const age = now - createdAt;
    counts[age < 7 * DAY_MS ? 0 : age < 30 * DAY_MS ? 1 : age < 90 * DAY_MS ? 2 : 3] += 1;
  }
  const totalWords = samples.reduce((sum, s) => sum + wordsOf(s.text).length, 0);
  const average = Math.round((totalWords / samples.length) * 10) / 10;
  const multiWord = samples.filter((s) => wordsOf(s.text).length >= 3).slice(0, 8);
  return [
    `Recent counts — 7d:${counts[0]}, 30d:${counts[1]}, 90d:${counts[2]}, older:${counts[3]}.`,
    `Average lookup length: ${average} words.`,
    `Sample recent lookups: ${samples
      .slice(0, 12)
      .map((s) => s.text.trim())
      .join('; ')}`,
    multiWord.length > 0 ? `Sample multi-word lookups: ${multiWord.map((s) => s.text.trim()).join('; ')}` : '',
  ]
    .filter((line) => line !== '')
    .join('\n');
}

export function buildCandidatePrompt(
  screenContext: string,
  fingerprint: string,
  targetLanguage: string,
): { rolePrompt: string; commandPrompt: string } {
  const rolePrompt = [
    'You assist an English learner. The user can read but sometimes wants to look up a word, phrase, or sentence that appears in the screen reader text in front of them. Their typical lookup history reveals their level. Pick at most 4 candidates that they are most likely to want translated next. Prefer the rarest/most novel content over common words they would already know.',
    `Target language for translation is ${targetLanguage}.`,
    [
      'Output format — exactly one candidate per line, no preamble, no JSON, no markdown:',
      'TYPE :: TEXT :: REASON',
      'Where TYPE is one of word, phrase, sentence. TEXT is the exact span as it appears on screen (do not paraphrase). REASON is one short clause explaining why this candidate matters to this user.',
    ].join('\n'),
    'Order candidates from most likely to least likely. Output 1–4 lines.',
  ].join('\n\n');
  const commandPrompt = `User lookup history fingerprint:\n${fingerprint}\n\nScreen context:\n${screenContext}\n\nReturn candidates now.`;
  return { rolePrompt, commandPrompt };
}
