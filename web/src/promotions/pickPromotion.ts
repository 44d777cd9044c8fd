// The choice of the promotion to show: among the active items, an unshown one
// at random, else any at random; nothing when none is active.

import type { Promotion } from './promotion';

// Active unless it starts after now or ended before now; a date that does not
// parse leaves that bound open.
export function isActive(item: Promotion, now: number): boolean {
  const start = item.started_at ? Date.parse(item.started_at) : NaN;
  const end = item.ended_at ? Date.parse(item.ended_at) : NaN;
  return !(start > now) && !(end < now);
}

export function pickPromotion(
  items: Promotion[] | undefined,
  showed: (id: string) => boolean,
  now = Date.now(),
  random = Math.random,
): Promotion | undefined {
  const active = (Array.isArray(items) ? items : []).filter((item) => isActive(item, now));
  const unshown = active.filter((item) => !showed(item.id));
  const pool = unshown.length > 0 ? unshown : active;
  return pool.length > 0 ? pool[Math.floor(random() * pool.length)] : undefined;
}
