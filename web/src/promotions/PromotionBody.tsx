// A promotion's text in its format: plain text, allow-listed HTML, or
// Markdown; any other format shows nothing. With `onLink`, a click on an http
// or https link inside it goes to `onLink` (the disclaimer) and nothing is
// followed.

import { lazy, Suspense, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { MarkdownAnswer } from '../answer/MarkdownAnswer';
import { contentText, type PromotionContent } from './promotion';

const HtmlPromotion = lazy(() => import('./HtmlPromotion'));

export interface PromotionBodyProps {
  content?: PromotionContent;
  onLink?: (address: string) => void;
}

function Rendered({ content, text }: { content: PromotionContent; text: string }) {
  switch (content.format) {
    case 'text':
      return <span style={{ whiteSpace: 'pre-wrap' }}>{text}</span>;
    case 'html':
      // Nothing shows until the sanitiser has loaded.
      return (
        <Suspense fallback={null}>
          <HtmlPromotion html={text} />
        </Suspense>
      );
    case 'markdown':
      return <MarkdownAnswer markdown={text} />;
    default:
      return null;
  }
}

export function PromotionBody({ content, onLink }: PromotionBodyProps) {
  const { i18n } = useTranslation();
  if (!content) return null;
  const text = contentText(content, i18n.language);
  const onClick = (e: MouseEvent) => {
    const link = e.target instanceof Element ? e.target.closest('a') : null;
    if (!link) return;
    e.preventDefault();
    if (link.protocol === 'http:' || link.protocol === 'https:') onLink?.(link.href);
  };
  return (
    <div data-promotion-body="" data-own-links={onLink ? '' : undefined} onClick={onLink ? onClick : undefined}>
      <Rendered content={content} text={text} />
    </div>
  );
}
