// The English words of a text that the dictionary card can explain: a run of
// ASCII letters, then letter runs joined by apostrophes, then letter runs
// joined by hyphens ("don't", "rock-and-roll", "O'Neil-Smith"). The text
// between words stays plain.

export type WordPart = { word: string } | { text: string };

const word = /[A-Za-z]+(?:['’][A-Za-z]+)*(?:-[A-Za-z]+)*/g;

export function splitWords(text: string): WordPart[] {
  const parts: WordPart[] = [];
  let last = 0;
  for (const m of text.matchAll(word)) {
    if (m.index > last) parts.push({ text: text.slice(last, m.index) });
    parts.push({ word: m[0] });
    last = m.index + m[0].length;
  }
  if (last < text.length) parts.push({ text: text.slice(last) });
  return parts;
}
