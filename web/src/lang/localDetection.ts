// The local language heuristic: counters raised by the scripts and accented
// letters of the text's first 200 characters and by its Latin words. It
// always yields a code, "en" when nothing counts.

import { isTraditionalChinese } from './chineseScript';

const order = ['en', 'zh', 'ko', 'vi', 'th', 'hmn', 'ja', 'ru', 'es', 'fr', 'de'] as const;
type Counter = (typeof order)[number];

// The six Vietnamese letters outside Latin Extended Additional, and the odd
// code points of that block from U+1EA1 on, but U+1EAB and U+1EAD.
function isVietnameseLetter(cp: number): boolean {
  if ([0x00e2, 0x00ea, 0x00f4, 0x0103, 0x01a1, 0x01b0].includes(cp)) return true;
  return cp >= 0x1ea1 && cp <= 0x1eff && cp % 2 === 1 && cp !== 0x1eab && cp !== 0x1ead;
}

const inRange = (cp: number, from: number, to: number) => cp >= from && cp <= to;

const letterTests: [test: (ch: string, cp: number) => boolean, raises: Counter[]][] = [
  [(_, cp) => inRange(cp, 0x4e00, 0x9fa5), ['zh', 'ja']],
  [(_, cp) => inRange(cp, 0xac00, 0xd7a3), ['ko']],
  [(_, cp) => isVietnameseLetter(cp), ['vi']],
  [(_, cp) => inRange(cp, 0x0e01, 0x0e5b), ['th']],
  [(_, cp) => inRange(cp, 0x16f0, 0x16f9), ['hmn']],
  [(_, cp) => inRange(cp, 0x3040, 0x30ff), ['ja']],
  [(_, cp) => inRange(cp, 0x0400, 0x04ff), ['ru']],
  [(ch) => 'áéíóúüñ'.includes(ch), ['es']],
  [(ch) => 'àâçéèêëîïôûùüÿœæ'.includes(ch), ['fr']],
  [(ch) => 'äöüß'.includes(ch), ['de']],
];

export function detectLanguageLocally(text: string): string {
  const cut = text.slice(0, 200);
  const count = Object.fromEntries(order.map((c) => [c, 0])) as Record<Counter, number>;
  for (const ch of cut) {
    const cp = ch.codePointAt(0)!;
    for (const [test, raises] of letterTests) if (test(ch, cp)) for (const c of raises) count[c]++;
  }
  for (const piece of cut.split(' ')) {
    if (/[A-Za-z]/.test(piece)) for (const c of ['en', 'es', 'fr', 'de'] as const) count[c]++;
  }
  if (count.zh > 0 && count.zh === count.ja) count.zh++;
  if (count.en > 0 && count.en === count.es && count.en === count.fr && count.en === count.de) count.en++;

  // Strictly greater, so that among equal counters the earlier one stays.
  let best: Counter = order[0];
  for (const c of order) if (count[c] > count[best]) best = c;
  if (count[best] === 0) return 'en';
  if (best === 'zh') return isTraditionalChinese(cut) ? 'zh-Hant' : 'zh-Hans';
  return best;
}
