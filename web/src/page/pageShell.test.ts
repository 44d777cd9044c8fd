import { describe, expect, it } from 'vitest';
import { colorSchemeFor } from './colorScheme';
import { startVisibilityWatchdog } from './visibilityWatchdog';
import { geometryKeys, positionToRestore, sizeToRestore } from './windowGeometry';

describe('window geometry', () => {
  it('keys the records by window label, "main" without one', () => {
    expect(geometryKeys('history')).toEqual({ position: 'history_position', size: 'history_size' });
    expect(geometryKeys('')).toEqual({ position: 'main_position', size: 'main_size' });
  });

  it.each([
    [{ x: -5, y: 10 }, 'centre'],
    [{ x: 10, y: -1 }, 'centre'],
    [undefined, 'centre'],
    [{ x: 0, y: 0 }, { x: 0, y: 0 }],
    [{ x: 300, y: 200 }, { x: 300, y: 200 }],
  ])('a stored position %j restores as %j', (stored, expected) => {
    expect(positionToRestore(stored)).toEqual(expected);
  });

  it.each([
    [{ width: 500, height: 500 }, { width: 600, height: 800 }],
    [{ width: 1200, height: 900 }, { width: 1200, height: 900 }],
    [{ width: 700, height: 790 }, { width: 700, height: 800 }],
  ])('a stored size %j restores as %j', (stored, expected) => {
    expect(sizeToRestore(stored)).toEqual(expected);
  });
});

describe('theme choice', () => {
  it.each([
    ['followTheSystem', 'dark', 'dark'],
    ['followTheSystem', 'light', 'light'],
    ['light', 'dark', 'light'],
    ['dark', 'light', 'dark'],
    [undefined, 'dark', 'light'],
    ['anything', 'light', 'dark'],
  ] as const)('%s with a %s desktop gives %s', (themeType, system, expected) => {
    expect(colorSchemeFor(themeType, system)).toBe(expected);
  });
});

describe('visibility watchdog', () => {
  function page(visibilityState: string) {
    const doc = new EventTarget() as EventTarget & { visibilityState: string };
    doc.visibilityState = visibilityState;
    return doc;
  }

  it('fires once for a click, a key and a wheel within 5 s while the page is hidden', () => {
    const doc = page('hidden');
    let t = 1000;
    let calls = 0;
    const stop = startVisibilityWatchdog(async () => calls++, () => t, doc as unknown as Document);
    for (const type of ['pointerdown', 'keydown', 'wheel']) {
      doc.dispatchEvent(new Event(type));
      t += 1000;
    }
    expect(calls).toBe(1);
    t = 6000;
    doc.dispatchEvent(new Event('keydown'));
    expect(calls).toBe(2);
    stop();
    t = 20000;
    doc.dispatchEvent(new Event('keydown'));
    expect(calls).toBe(2);
  });

  it('does nothing while the page is visible and ignores a failed recovery', () => {
    const doc = page('visible');
    let calls = 0;
    startVisibilityWatchdog(async () => calls++, () => 0, doc as unknown as Document);
    doc.dispatchEvent(new Event('pointerdown'));
    expect(calls).toBe(0);
    doc.visibilityState = 'hidden';
    startVisibilityWatchdog(() => Promise.reject(new Error('no')), () => 0, doc as unknown as Document);
    doc.dispatchEvent(new Event('pointerdown'));
    expect(calls).toBe(1);
  });
});
