import { describe, expect, it } from 'vitest';
import { checkDroppedName, checkFileCount, checkPickedType, checkSize, MAX_IMAGE_BYTES } from './imageChecks';

describe('image checks', () => {
  it.each([
    [0, 'Only one file can be uploaded at a time.'],
    [1, undefined],
    [2, 'Only one file can be uploaded at a time.'],
  ])('%i files', (count, alert) => expect(checkFileCount(count)).toBe(alert));

  it.each([
    ['/home/u/shot.png', undefined],
    ['/home/u/SHOT.JPG', undefined],
    ['/home/u/a.b.jpeg', undefined],
    ['/home/u/anim.Gif', undefined],
    ['/home/u/paper.pdf', 'invalid file type'],
    ['/home/u/photo.webp', 'invalid file type'],
    ['/home/u/png', 'invalid file type'],
    ['/home/u/dir.png/notes', 'invalid file type'],
  ])('the dropped path %s', (path, alert) => expect(checkDroppedName(path)).toBe(alert));

  it.each([
    ['image/png', undefined],
    ['image/webp', undefined],
    ['application/pdf', 'invalid file type'],
    ['', 'invalid file type'],
  ])('a picked file of type "%s"', (type, alert) => expect(checkPickedType(type)).toBe(alert));

  it('allows 1 MB and no byte more', () => {
    expect(checkSize(MAX_IMAGE_BYTES)).toBeUndefined();
    expect(checkSize(MAX_IMAGE_BYTES + 1)).toBe('File size must be less than 1MB');
  });
});
