import { describe, expect, it } from 'vitest';
import { creep } from './creepingProgress';

describe('creep', () => {
  it('reaches 0.99 at the tenth step and stops there', () => {
    let progress = 0;
    const seen: number[] = [];
    for (let step = 0; step < 10; step++) {
      const next = creep(progress);
      progress = next.progress;
      seen.push(Math.round(progress * 100));
      expect(next.stopped).toBe(step === 9);
    }
    expect(seen).toEqual([10, 20, 30, 40, 50, 60, 70, 80, 90, 99]);
  });

  it('leaves a finished download at 1', () => {
    expect(creep(1)).toEqual({ progress: 1, stopped: true });
  });
});
