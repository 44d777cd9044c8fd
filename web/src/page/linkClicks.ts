// Links in a page never navigate it or run script: rendered text (answers,
// promotions, dictionary entries) may carry any address, and the page holds
// the bridge to the native side. A click on an http or https link, or on
// anything inside one, opens the address in the user's browser; every other
// link does nothing. The listener sits on the window in the capture phase, so
// it acts before any handler of the page could stop the event. Links inside
// an element marked `data-own-links` (the promotions, whose links first open
// a disclaimer) are left to that element: never followed, never opened here.

export function installLinkGuard(open: (address: string) => Promise<void>): void {
  const onClick = (e: MouseEvent) => {
    const link = e.target instanceof Element ? e.target.closest('a, area') : null;
    if (!link) return;
    e.preventDefault();
    // The middle button opens nothing either: only a plain click follows a link.
    if (e.type !== 'click') return;
    if (link.closest('[data-own-links]')) return;
    if (!(link instanceof HTMLAnchorElement || link instanceof HTMLAreaElement)) return;
    if (link.protocol !== 'http:' && link.protocol !== 'https:') return;
    open(link.href).catch((err) => console.error(err));
  };
  window.addEventListener('click', onClick, true);
  window.addEventListener('auxclick', onClick, true);
}
