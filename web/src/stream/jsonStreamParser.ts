// The whole-JSON mode of the stream client: the body is a sequence of JSON
// texts, each handed over (written back as JSON) once it is complete. A chunk
// may end inside a text, and one chunk may hold several texts separated by
// line feeds; only the unfinished tail is carried to the next chunk.

export interface JsonStreamParser {
  feed(chunk: string): void;
}

function parse(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

export function createJsonStreamParser(onText: (json: string) => void): JsonStreamParser {
  let carry = '';

  function deliverWhole(text: string): boolean {
    const r = parse(text);
    if (r.ok) onText(JSON.stringify(r.value));
    return r.ok;
  }

  return {
    feed(chunk: string) {
      const buffer = carry + chunk;
      carry = '';
      if (deliverWhole(buffer)) return;
      // A text may span lines (pretty-printed JSON), so lines are gathered
      // until what is gathered parses.
      const lines = buffer.split('\n');
      const tail = lines.pop() as string;
      let gathered: string[] = [];
      for (const l of lines) {
        gathered.push(l);
        const text = gathered.join('\n');
        if (text.trim() === '' || deliverWhole(text)) gathered = [];
      }
      gathered.push(tail);
      const rest = gathered.join('\n');
      if (rest.trim() !== '' && !deliverWhole(rest)) carry = rest;
    },
  };
}
