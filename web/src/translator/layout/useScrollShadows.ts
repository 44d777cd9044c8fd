// The header casts a shadow unless the page is scrolled to the top, the
// footer unless it is scrolled to the bottom; checked on scroll, on resize
// and whenever the view changes.

import { useEffect, type RefObject } from 'react';

// `content` is whatever the view renders from; each new value checks again.
export function useScrollShadows(root: RefObject<HTMLElement | null>, content: unknown) {
  useEffect(() => {
    const check = () => {
      const element = root.current;
      if (!element) return;
      const page = document.scrollingElement ?? document.documentElement;
      element.dataset.headerShadow = String(page.scrollTop > 0);
      element.dataset.footerShadow = String(page.scrollTop + window.innerHeight < page.scrollHeight - 1);
    };
    check();
    window.addEventListener('scroll', check, { passive: true });
    window.addEventListener('resize', check);
    return () => {
      window.removeEventListener('scroll', check);
      window.removeEventListener('resize', check);
    };
  }, [root, content]);
}
