// An incremental parser of server-sent events that hands over the data of
// each dispatched event. Lines end at LF, CR or CR LF, also across chunks; a
// CR at the very end of a chunk ends its line at once, and an LF opening the
// next chunk is then taken as the second half of that CR LF. One byte-order
// mark opening the stream is no part of its first line. Event names, ids
// and retry fields are not used. There is no flush: a last event that no
// empty line follows is never delivered.

export interface SseParser {
  feed(chunk: string): void;
}

export function createSseParser(onData: (data: string) => void): SseParser {
  let partial = '';
  let data: string[] = [];
  let skipLeadingLf = false;
  let atStreamStart = true;

  function line(text: string) {
    if (text === '') {
      if (data.length > 0) onData(data.join('\n'));
      data = [];
      return;
    }
    if (text.startsWith(':')) return;
    const colon = text.indexOf(':');
    const field = colon < 0 ? text : text.slice(0, colon);
    if (field !== 'data') return;
    let value = colon < 0 ? '' : text.slice(colon + 1);
    if (value.startsWith(' ')) value = value.slice(1);
    data.push(value);
  }

  return {
    feed(chunk: string) {
      if (atStreamStart && chunk !== '') {
        atStreamStart = false;
        if (chunk.startsWith('\uFEFF')) chunk = chunk.slice(1);
      }
      let start = 0;
      if (skipLeadingLf && chunk.startsWith('\n')) start = 1;
      skipLeadingLf = false;
      for (let i = start; i < chunk.length; i++) {
        const c = chunk[i];
        if (c !== '\n' && c !== '\r') continue;
        line(partial + chunk.slice(start, i));
        partial = '';
        if (c === '\r') {
          if (i + 1 === chunk.length) skipLeadingLf = true;
          else if (chunk[i + 1] === '\n') i++;
        }
        start = i + 1;
      }
      partial += chunk.slice(start);
    },
  };
}
