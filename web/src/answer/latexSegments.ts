// A LaTeX answer split into formulas and text: "$$…$$" and "\[…\]" are
// display formulas, "\(…\)" and "$…$" inline ones; everything else, and an
// opening mark that is never closed, stays text.

export type LatexSegment = { text: string } | { math: string; display: boolean };

const marks = [
  { open: '$$', close: '$$', display: true },
  { open: '\\[', close: '\\]', display: true },
  { open: '\\(', close: '\\)', display: false },
  { open: '$', close: '$', display: false },
];

export function latexSegments(text: string): LatexSegment[] {
  const segments: LatexSegment[] = [];
  let plain = '';
  let i = 0;
  while (i < text.length) {
    const mark = marks.find((m) => text.startsWith(m.open, i));
    const close = mark ? text.indexOf(mark.close, i + mark.open.length) : -1;
    if (!mark || close <= i + mark.open.length) {
      plain += text[i];
      i += 1;
      continue;
    }
    if (plain) segments.push({ text: plain });
    plain = '';
    segments.push({ math: text.slice(i + mark.open.length, close), display: mark.display });
    i = close + mark.close.length;
  }
  if (plain) segments.push({ text: plain });
  return segments;
}
