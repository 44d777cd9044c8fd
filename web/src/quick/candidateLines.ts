// The candidate spans read out of the service's answer, one a line in the
// form "TYPE :: TEXT :: REASON", optionally numbered. The text is the
// shortest span before a second "::", so a reason may hold "::" itself.

export type CandidateType = 'word' | 'phrase' | 'sentence';

export interface Candidate {
  text: string;
  type: CandidateType;
  reason: string;
}

const LINE = /^(?:\d+[).\s]+)?(word|phrase|sentence)\s*::\s*(.*?)\s*::\s*(.+)$/i;

function unquote(text: string): string {
  let t = text.trim();
  if (t.startsWith('"')) t = t.slice(1);
  if (t.endsWith('"')) t = t.slice(0, -1);
  if (t.startsWith("'")) t = t.slice(1);
  if (t.endsWith("'")) t = t.slice(0, -1);
  return t;
}

export function parseCandidates(answer: string): Candidate[] {
  const candidates: Candidate[] = [];
  for (const raw of answer.split(/\r?\n/)) {
    const match = LINE.exec(raw.trim());
    if (!match) continue;
    const text = unquote(match[2]);
    const reason = match[3].trim();
    if (!text || !reason) continue;
    candidates.push({ type: match[1].toLowerCase() as CandidateType, text, reason });
  }
  return candidates;
}
