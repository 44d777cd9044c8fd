// The install progress while a download runs: every 1,500 ms it creeps on by
// 0.1 and stops at 0.99, so the bar reaches 99 % in about 15 s unless the
// download reports its end first (which sets 1).

export const creepInterval = 1500;

// The progress after one more step, and whether it creeps no further.
export function creep(progress: number): { progress: number; stopped: boolean } {
  if (progress >= 1) return { progress, stopped: true };
  const next = progress + 0.1;
  if (next >= 0.99) return { progress: 0.99, stopped: true };
  return { progress: next, stopped: false };
}
