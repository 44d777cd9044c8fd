// Splits an answer into the pieces that can be read aloud on their own: a
// phonetic notation ("hello · /həˈləʊ/") that speaks its headword, and an
// example sentence ("1. I am here. (我在这里。)") that speaks itself.
// Everything else is text. Each piece knows where it starts in the text, so
// that a highlight range over the text can be shown inside the pieces.

export type SpeakablePiece =
  | { kind: 'text'; start: number; text: string }
  | { kind: 'phonetic'; start: number; text: string; speak: string }
  | { kind: 'example'; start: number; text: string };

const MAX_HEADWORD = 120;
const phonetic = /·[ \t]*(\/[^/\n]{1,120}\/)/g;
const headingMark = /^ {0,3}#{1,6}\s*/;
const listMark = /^(?:[-*+]|\d+[.)、])\s*/;
const emphasis = /\*\*|__|~~|[*_`]/g;
const trailingParenthesis = /\s*[(（][^()（）\n]*[)）]\s*$/;
const bracketedTag = /^[[【][^\]】]*[\]】]$/;

// A line cleaned of its Markdown marks, or nothing when it cannot be a headword.
export function cleanHeadword(line: string): string | undefined {
  const cleaned = line
    .trim()
    .replace(headingMark, '')
    .replace(listMark, '')
    .replace(emphasis, '')
    .replace(trailingParenthesis, '')
    .trim();
  if (!cleaned || bracketedTag.test(cleaned) || cleaned.length > MAX_HEADWORD) return undefined;
  return cleaned;
}

function findHeadword(text: string, dot: number, fallback: string): string | undefined {
  const lineStart = text.lastIndexOf('\n', dot - 1) + 1;
  const sameLine = cleanHeadword(text.slice(lineStart, dot));
  if (sameLine) return sameLine;
  const above = text.slice(0, Math.max(0, lineStart - 1)).split('\n');
  for (let i = above.length - 1; i >= 0 && lineStart > 0; i--) {
    const word = cleanHeadword(above[i]);
    if (word) return word;
  }
  return cleanHeadword(fallback);
}

const closing = /[)）][ \t]*$/;
const exampleLabel = /(?:例句|示例|example sentences?|examples?)[ \t]*[:：]/i;
const listNumber = /^[ \t]*(?:[-*+][ \t]*)?\d+(?:[.)、]|[ \t])/;

// The example sentence of one line, as its offsets in the line.
function exampleIn(line: string): { start: number; end: number } | undefined {
  const close = closing.exec(line);
  if (!close) return undefined;
  // The part in parentheses opens at the last opening parenthesis, so that
  // the sentence itself may hold parentheses.
  const open = Math.max(line.lastIndexOf('(', close.index), line.lastIndexOf('（', close.index));
  const inside = close.index - open - 1;
  if (open < 0 || inside < 1 || inside > 500) return undefined;
  const before = line.slice(0, open);
  const label = exampleLabel.exec(before);
  const lead = label ? label.index + label[0].length : (listNumber.exec(before)?.[0].length ?? -1);
  if (lead < 0) return undefined;
  const sentence = before.slice(lead);
  const trimmed = sentence.trim();
  if (trimmed.length < 1 || trimmed.length > 500) return undefined;
  const start = lead + sentence.indexOf(trimmed);
  return { start, end: start + trimmed.length };
}

function splitExamples(text: string, start: number, into: SpeakablePiece[]): void {
  let offset = 0;
  for (const line of text.split('\n')) {
    const example = exampleIn(line);
    if (example) {
      into.push({ kind: 'text', start: start + offset, text: line.slice(0, example.start) });
      into.push({ kind: 'example', start: start + offset + example.start, text: line.slice(example.start, example.end) });
      into.push({ kind: 'text', start: start + offset + example.end, text: line.slice(example.end) });
    } else {
      into.push({ kind: 'text', start: start + offset, text: line });
    }
    into.push({ kind: 'text', start: start + offset + line.length, text: '\n' });
    offset += line.length + 1;
  }
  into.pop();
}

function joinText(pieces: SpeakablePiece[]): SpeakablePiece[] {
  const joined: SpeakablePiece[] = [];
  for (const piece of pieces) {
    if (piece.kind === 'text' && !piece.text) continue;
    const last = joined.at(-1);
    if (piece.kind === 'text' && last?.kind === 'text') last.text += piece.text;
    else joined.push({ ...piece });
  }
  return joined;
}

export function speakablePieces(text: string, fallback = ''): SpeakablePiece[] {
  const pieces: SpeakablePiece[] = [];
  let done = 0;
  for (const m of text.matchAll(phonetic)) {
    const headword = findHeadword(text, m.index, fallback);
    if (!headword) continue;
    const notationStart = m.index + m[0].length - m[1].length;
    splitExamples(text.slice(done, notationStart), done, pieces);
    pieces.push({ kind: 'phonetic', start: notationStart, text: m[1], speak: headword });
    done = notationStart + m[1].length;
  }
  splitExamples(text.slice(done), done, pieces);
  return joinText(pieces);
}
