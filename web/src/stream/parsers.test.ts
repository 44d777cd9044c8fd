import { describe, expect, it } from 'vitest';
import { createJsonStreamParser } from './jsonStreamParser';
import { createSseParser } from './sseParser';

function sse(chunks: string[]) {
  const out: string[] = [];
  const p = createSseParser((d) => out.push(d));
  for (const c of chunks) p.feed(c);
  return out;
}

function json(chunks: string[]) {
  const out: string[] = [];
  const p = createJsonStreamParser((d) => out.push(d));
  const after: number[] = [];
  for (const c of chunks) {
    p.feed(c);
    after.push(out.length);
  }
  return { out, after };
}

describe('server-sent events', () => {
  it.each([
    ['LF', ['data: a\n\ndata: b\n\n'], ['a', 'b']],
    ['CR', ['data: a\r\rdata: b\r\r'], ['a', 'b']],
    ['CRLF', ['data: a\r\n\r\ndata: b\r\n\r\n'], ['a', 'b']],
    ['mixed endings', ['data: a\n\r\ndata: b\r\r\n'], ['a', 'b']],
    ['an event split inside its value', ['data: hel', 'lo\n', '\n'], ['hello']],
    ['a CRLF split between chunks', ['data: a\r', '\n\r', '\n'], ['a']],
    ['a CR ending the last chunk', ['data: a\r\r'], ['a']],
    ['two data lines', ['data: one\ndata: two\n\n'], ['one\ntwo']],
    ['only one blank dropped after the colon', ['data:  x\ndata:y\n\n'], [' x\ny']],
    ['a data line without a colon', ['data\ndata: b\n\n'], ['\nb']],
    ['comments', [': keep-alive\n\n', 'data: a\n: note\n\n'], ['a']],
    ['other fields', ['event: delta\nid: 7\nretry: 10\ndata: a\n\n'], ['a']],
    ['an event without data', ['event: ping\n\n', 'data: a\n\n'], ['a']],
    ['no final blank line', ['data: a\n\ndata: b\n'], ['a']],
    ['no line end at all', ['data: a'], []],
    ['an empty data value', ['data:\n\n'], ['']],
    ['a [DONE] marker', ['data: {"x":1}\n\ndata: [DONE]\n\n'], ['{"x":1}', '[DONE]']],
    ['a byte-order mark opening the stream', ['\uFEFFdata: a\n\ndata: b\n\n'], ['a', 'b']],
    ['a byte-order mark alone in the first chunk', ['', '\uFEFF', 'data: a\n\n'], ['a']],
    ['a byte-order mark after the start is kept', ['data: a\n\n', '\uFEFFdata: b\n\n'], ['a']],
  ])('%s', (_name, chunks, expected) => {
    expect(sse(chunks)).toEqual(expected);
  });

  it('hands over an event as soon as its blank line arrives', () => {
    const out: string[] = [];
    const p = createSseParser((d) => out.push(d));
    p.feed('data: a\n');
    expect(out).toEqual([]);
    p.feed('\n');
    expect(out).toEqual(['a']);
  });
});

describe('whole JSON', () => {
  it('delivers a text split across three chunks once, after the third', () => {
    expect(json(['{"a":', '[1,', '2]}'])).toEqual({ out: ['{"a":[1,2]}'], after: [0, 0, 1] });
  });

  it('delivers two texts that arrive in one chunk', () => {
    expect(json(['{"a":1}\n{"b":2}\n']).out).toEqual(['{"a":1}', '{"b":2}']);
    expect(json(['{"a":1}\n{"b":2}']).out).toEqual(['{"a":1}', '{"b":2}']);
  });

  it('carries only the unfinished tail', () => {
    expect(json(['{"a":1}\n{"b":', '2}\n{"c"', ':3}'])).toEqual({
      out: ['{"a":1}', '{"b":2}', '{"c":3}'],
      after: [1, 2, 3],
    });
  });

  it('keeps a text that spans lines whole', () => {
    expect(json(['{\n  "a": 1,\n', '  "b": [\n2\n]\n}\n']).out).toEqual(['{"a":1,"b":[2]}']);
  });

  it('skips blank lines and writes the value back as compact JSON', () => {
    expect(json(['\n', '{ "a" : "x" }\r\n\r\n']).out).toEqual(['{"a":"x"}']);
  });

  // Each row: the chunks, then what is handed over once the body has ended.
  it.each([
    ['two texts that meet', ['{"a":1}{"b":2}'], ['{"a":1}', '{"b":2}']],
    ['texts meeting across a chunk end', ['{"a":1}[', '2]{"b"', ':3}'], ['{"a":1}', '[2]', '{"b":3}']],
    ['brackets and escaped quotes inside strings', ['{"a":"}\\"{["}"x"'], ['{"a":"}\\"{["}', '"x"']],
    ['bare values, the last one closed only by the end', ['1 true', '\tnull"s"-2', '.5'], ['1', 'true', 'null', '"s"', '-2.5']],
    ['a line that does not parse, and nothing after it', ['{"a":1}\nhello\n{"b":2}\n'], ['{"a":1}', 'hello']],
    ['a text with a trailing comma', ['{"a":1,}{"b":2}'], ['{"a":1,}']],
    ['a closer that does not match', ['{"a":[1}', '{"b":2}'], ['{"a":[1}']],
    ['a body that is no JSON', ['<html>Bad Gateway</html>'], ['<html>Bad']],
    ['a body cut off inside a text', ['{"a":1}\n{"b":'], ['{"a":1}', '{"b":']],
    ['a body of blanks only', [' \n', '\r\n'], []],
  ])('%s', (_name, chunks, expected) => {
    const out: string[] = [];
    const p = createJsonStreamParser((d) => out.push(d));
    for (const c of chunks) p.feed(c);
    p.end();
    expect(out).toEqual(expected);
  });

  it('hands over a text as soon as it closes, and a bare value only once something follows it', () => {
    expect(json(['{"a":1}{"b"', ':2}', '12', ' '])).toEqual({ out: ['{"a":1}', '{"b":2}', '12'], after: [1, 2, 2, 3] });
  });
});
