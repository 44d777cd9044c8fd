import { describe, expect, it } from 'vitest';
import { iconNamesMatching, iconRows, loadIconSet } from './iconSet';

describe('the icon grid', () => {
  it('an empty search lists the whole set', async () => {
    const names = Object.keys(await loadIconSet());
    expect(names).toContain('MdMusicVideo');
    expect(iconNamesMatching(names, '  ')).toEqual(names);
  });

  it('a search matches names without regard to case', () => {
    expect(iconNamesMatching(['MdMusicVideo', 'MdCode', 'MdOutlineMusicNote'], ' MUSIC')).toEqual([
      'MdMusicVideo',
      'MdOutlineMusicNote',
    ]);
  });

  it.each([
    [11, [10, 1]],
    [10, [10]],
    [0, []],
  ])('%i names fill rows of ten as %j', (count, widths) => {
    const names = Array.from({ length: count }, (_, n) => `Md${n}`);
    expect(iconRows(names, 10).map((row) => row.length)).toEqual(widths);
  });
});
