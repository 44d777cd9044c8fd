// Promotion markup comes from a remote feed into a page that holds the bridge
// to the native side: it is cut down to an allow-list of plain formatting.
// No scripts, event handlers, styles, forms, frames, embedded objects or
// media; links keep only http and https addresses, images only https and
// inline image data.

import DOMPurify, { type Config } from 'dompurify';

const config: Config = {
  USE_PROFILES: { html: true },
  FORBID_TAGS: [
    'style', 'form', 'input', 'button', 'textarea', 'select', 'option', 'iframe', 'frame', 'frameset',
    'object', 'embed', 'base', 'link', 'meta', 'audio', 'video', 'source', 'track', 'picture', 'template',
  ],
  FORBID_ATTR: ['style', 'srcset', 'action', 'formaction', 'ping', 'target'],
};

let purifier: ReturnType<typeof DOMPurify> | undefined;

function instance() {
  if (purifier) return purifier;
  purifier = DOMPurify(window);
  purifier.addHook('afterSanitizeAttributes', (node) => {
    const href = node.getAttribute('href');
    if (href !== null && !/^https?:/i.test(href.trim())) node.removeAttribute('href');
    const src = node.getAttribute('src');
    if (src !== null && !/^(?:https:|data:image\/)/i.test(src.trim())) node.removeAttribute('src');
    for (const name of ['xlink:href', 'background', 'poster']) node.removeAttribute(name);
  });
  return purifier;
}

export function sanitizeHtml(html: string): string {
  return instance().sanitize(html, config) as string;
}
