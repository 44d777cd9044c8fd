// Text for the offline voices: Markdown, code, web addresses and symbols
// that a voice would read out literally are taken away, and what remains is
// cut into short pieces so that the first audio arrives quickly.

// A sentence with a Han character is spoken much more densely, so its
// pieces are shorter.
export const HAN_PIECE_LIMIT = 30;
export const PIECE_LIMIT = 80;

const han = /\p{Script=Han}/u;

export function cleanSpeechText(text: string): string {
  return text
    .replace(/```[\s\S]*?```/g, ' ')
    .replace(/!\[[^\]]*\]\([^)]*\)/g, ' ')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/`([^`]*)`/g, '$1')
    .replace(/^[ \t]{0,3}#{1,6}[ \t]+/gm, '')
    .replace(/^[ \t]{0,3}>[ \t]?/gm, '')
    .replace(/^[ \t]*(?:[-*+]|\d+[.)])[ \t]+/gm, '')
    .replace(/https?:\/\/\S*/g, ' ')
    .replace(/<[^>]+>/g, ' ')
    .replace(/\*\*|__|~~|\*|_/g, '')
    .replace(/\p{Extended_Pictographic}|[\u2190-\u21FF\u2500-\u27BF\uFE0F\u200D]/gu, '')
    .replace(/[ \t]{2,}/g, ' ')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}

const sentenceEnds = new Set(['。', '！', '？', '.', '!', '?', '；', ';', '\n']);
const isDigit = (c: string | undefined) => c !== undefined && c >= '0' && c <= '9';

function sentences(text: string): string[] {
  const chars = [...text];
  const found: string[] = [];
  let current = '';
  const keep = () => {
    const s = current.trim();
    if (s) found.push(s);
    current = '';
  };
  chars.forEach((c, i) => {
    current += c;
    // A decimal point is not the end of a sentence.
    if (sentenceEnds.has(c) && !(c === '.' && isDigit(chars[i - 1]) && isDigit(chars[i + 1]))) keep();
  });
  keep();
  return found;
}

const isBreak = (c: string) => /\s/u.test(c) || ',，、;；:：'.includes(c);

function cut(sentence: string): string[] {
  const limit = han.test(sentence) ? HAN_PIECE_LIMIT : PIECE_LIMIT;
  let chars = [...sentence];
  const pieces: string[] = [];
  while (chars.length > limit) {
    let at = limit;
    for (let p = limit; p > limit / 2; p--) {
      if (isBreak(chars[p])) {
        at = p + 1;
        break;
      }
    }
    pieces.push(chars.slice(0, at).join('').trim());
    chars = chars.slice(at);
  }
  pieces.push(chars.join('').trim());
  return pieces.filter((p) => p);
}

// The pieces of a text in the order they are spoken.
export function speechPieces(text: string): string[] {
  return sentences(cleanSpeechText(text)).flatMap(cut);
}
