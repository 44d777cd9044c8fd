// After its window was covered and raised again, a web view can go on
// believing that it is hidden and throttle rendering and timers in front of
// the user. The watchdog notices input while the page thinks it is hidden and
// asks the native side, at most once in 5 s, to make the view look again.

export const WATCHDOG_INTERVAL_MS = 5000;

export function startVisibilityWatchdog(
  recover: () => Promise<unknown>,
  now: () => number = Date.now,
  doc: Document = document,
): () => void {
  let lastFired = -Infinity;
  const onInput = () => {
    if (doc.visibilityState !== 'hidden') return;
    const t = now();
    if (t - lastFired < WATCHDOG_INTERVAL_MS) return;
    lastFired = t;
    recover().catch(() => undefined);
  };
  doc.addEventListener('pointerdown', onInput, { capture: true });
  doc.addEventListener('keydown', onInput, { capture: true });
  doc.addEventListener('wheel', onInput, { capture: true, passive: true });
  return () => {
    doc.removeEventListener('pointerdown', onInput, { capture: true });
    doc.removeEventListener('keydown', onInput, { capture: true });
    doc.removeEventListener('wheel', onInput, { capture: true });
  };
}
