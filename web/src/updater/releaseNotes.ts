// The release notes of an update as list items: every line that starts with
// "-" or "*" and white space opens an item, and so does the first line; the
// other lines continue the item before them.

const marker = /^[-*]\s+/;

export function parseReleaseNotes(notes: string): string[] {
  const items: string[] = [];
  for (const raw of notes.split(/\r\n|\n|\r/)) {
    const line = raw.trim();
    if (!line) continue;
    const opens = marker.test(line);
    if (opens || items.length === 0) items.push(line.replace(marker, ''));
    else items[items.length - 1] += ` ${line}`;
  }
  return items;
}
