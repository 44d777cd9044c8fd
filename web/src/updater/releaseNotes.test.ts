import { describe, expect, it } from 'vitest';
import { parseReleaseNotes } from './releaseNotes';

describe('parseReleaseNotes', () => {
  it.each([
    ['a marked line continued by an indented one, then a starred one', '- Faster start\n    on older machines\n* Fewer crashes', ['Faster start on older machines', 'Fewer crashes']],
    ['notes without markers', 'One thing\nand another\nand more', ['One thing and another and more']],
    ['a first line without a marker, then marked ones', 'Fixes:\n- a\n- b', ['Fixes:', 'a', 'b']],
    ['blank and white-space lines', '\n  \n- a\n\n\t\n- b\n', ['a', 'b']],
    ['Windows and old Mac line breaks', '- a\r\n- b\r- c', ['a', 'b', 'c']],
    ['a marker without white space is text', '-a\n*b\n- c', ['-a *b', 'c']],
    ['a tab after the marker', '-\tfirst\n*\tsecond', ['first', 'second']],
    ['a lone marker', '-\n- x', ['-', 'x']],
    ['nothing', '', []],
    ['only white space', ' \n\t', []],
  ])('%s', (_what, notes, items) => {
    expect(parseReleaseNotes(notes)).toEqual(items);
  });
});
