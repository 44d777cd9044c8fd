import { describe, expect, it } from 'vitest';
import { cutRect, selectionBox } from './selection';

describe('cutRect', () => {
  it.each([
    ['a drag down and right, scale 1', { x: 10, y: 20 }, { x: 110, y: 70 }, 1920, 1920, { left: 10, top: 20, width: 100, height: 50 }],
    ['a drag up and left cuts the same', { x: 110, y: 70 }, { x: 10, y: 20 }, 1920, 1920, { left: 10, top: 20, width: 100, height: 50 }],
    ['a drag up and right', { x: 10, y: 70 }, { x: 110, y: 20 }, 1920, 1920, { left: 10, top: 20, width: 100, height: 50 }],
    ['a capture twice the screen', { x: 10, y: 10 }, { x: 110, y: 60 }, 3840, 1920, { left: 20, top: 20, width: 200, height: 100 }],
    ['fractions rounded down at both edges', { x: 10.4, y: 10.6 }, { x: 20.9, y: 30.2 }, 1500, 1000, { left: 15, top: 15, width: 16, height: 30 }],
    ['a click without movement', { x: 50, y: 50 }, { x: 50, y: 50 }, 1920, 1920, null],
    ['no width', { x: 50, y: 10 }, { x: 50, y: 90 }, 1920, 1920, null],
    ['no height', { x: 10, y: 50 }, { x: 90, y: 50 }, 1920, 1920, null],
    ['less than a pixel of the capture', { x: 10, y: 10 }, { x: 10.5, y: 20 }, 1000, 1000, null],
  ])('%s', (_what, start, end, imageWidth, screenWidth, expected) => {
    expect(cutRect(start, end, imageWidth, screenWidth)).toEqual(expected);
  });
});

describe('selectionBox', () => {
  it('runs from the smaller to the larger point, edges from the screen', () => {
    const box = { left: 10, top: 20, right: 1920 - 110, bottom: 1080 - 70 };
    expect(selectionBox({ x: 110, y: 70 }, { x: 10, y: 20 }, 1920, 1080)).toEqual(box);
    expect(selectionBox({ x: 10, y: 20 }, { x: 110, y: 70 }, 1920, 1080)).toEqual(box);
  });
});
