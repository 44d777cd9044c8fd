// The whole-JSON mode of the stream client: the body is a sequence of JSON
// texts, each handed over (written back as JSON) once it is complete. Texts
// may be separated by blanks and line breaks or meet directly ("{…}{…}"), and
// a chunk may end inside a text: only the unfinished text is carried to the
// next chunk. A text that does not parse is handed over as it is, so that the
// engine's JSON reading ends the answer with an error; the parser takes
// nothing after it. What is left when the body ends is handed over the same
// way: a body cut off inside a text, or one that is no JSON at all, never
// ends as a success.

export interface JsonStreamParser {
  feed(chunk: string): void;
  end(): void;
}

// Where the scanner stands: between texts, inside an object, array or string,
// or inside a bare value (a number, true, false, null, or something that is no
// JSON), which ends only where a blank or another text begins.
type Place = 'between' | 'nested' | 'bare';

const isBlank = (c: string) => c === ' ' || c === '\n' || c === '\r' || c === '\t';
const opensText = (c: string) => c === '{' || c === '[' || c === '"';

function parse(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

export function createJsonStreamParser(onText: (json: string) => void): JsonStreamParser {
  // The unfinished text, from its first character.
  let pending = '';
  let place: Place = 'between';
  const closers: string[] = [];
  let inString = false;
  let escaped = false;
  let broken = false;

  function handOver(text: string) {
    const parsed = parse(text);
    if (parsed.ok) onText(JSON.stringify(parsed.value));
    else {
      broken = true;
      onText(text);
    }
  }

  // Reads one character inside an object, array or string; answers whether
  // the text ends with it.
  function nestedEndsAt(c: string): boolean {
    if (inString) {
      if (escaped) escaped = false;
      else if (c === '\\') escaped = true;
      else if (c === '"') inString = false;
      return !inString && closers.length === 0;
    }
    if (c === '"') inString = true;
    else if (c === '{') closers.push('}');
    else if (c === '[') closers.push(']');
    else if (c === '}' || c === ']') {
      // A closer that does not match ends the text too: it cannot parse.
      if (closers.pop() !== c) closers.length = 0;
      return closers.length === 0;
    }
    return false;
  }

  function begin(c: string) {
    place = opensText(c) ? 'nested' : 'bare';
    if (place === 'nested') nestedEndsAt(c);
  }

  return {
    feed(chunk: string) {
      if (broken) return;
      let i = pending.length;
      pending += chunk;
      let start = 0;
      for (; i < pending.length && !broken; i++) {
        const c = pending[i];
        if (place === 'between') {
          if (!isBlank(c)) {
            start = i;
            begin(c);
          }
          continue;
        }
        if (place === 'nested') {
          if (nestedEndsAt(c)) {
            place = 'between';
            handOver(pending.slice(start, i + 1));
          }
          continue;
        }
        if (isBlank(c) || opensText(c)) {
          place = 'between';
          handOver(pending.slice(start, i));
          if (!isBlank(c) && !broken) {
            start = i;
            begin(c);
          }
        }
      }
      pending = place === 'between' || broken ? '' : pending.slice(start);
    },

    end() {
      if (broken || place === 'between') return;
      const rest = pending;
      pending = '';
      place = 'between';
      handOver(rest);
    },
  };
}
