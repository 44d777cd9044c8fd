// Promotion markup after the allow-list sanitiser; a chunk of its own, loaded
// the first time a promotion in HTML is shown.

import { sanitizeHtml } from './sanitizeHtml';

export default function HtmlPromotion({ html }: { html: string }) {
  return <div dangerouslySetInnerHTML={{ __html: sanitizeHtml(html) }} />;
}
