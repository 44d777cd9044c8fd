// Marks behind the input box's text: the input box is a plain text area,
// so the marks are drawn on a copy of its text laid out exactly like it
// underneath, scrolled with it.

import { useLayoutEffect, useRef, type ReactNode, type RefObject } from 'react';
import type { HighlightRange } from '../../answer/textRenderer';
import { wordPlaces } from '../../vocabulary/collectionRules';

export const SPEAKING_CLASS = 'tarvik-hit-speaking';
export const SELECTED_WORD_CLASS = 'tarvik-hit-selected';
export const ARTICLE_WORD_CLASS = 'tarvik-hit-article';

const copied = [
  'fontFamily',
  'fontSize',
  'fontWeight',
  'lineHeight',
  'letterSpacing',
  'paddingTop',
  'paddingRight',
  'paddingBottom',
  'paddingLeft',
  'borderTopWidth',
  'borderRightWidth',
  'borderBottomWidth',
  'borderLeftWidth',
  'boxSizing',
  'textAlign',
  'direction',
] as const;

export interface EditorMark extends HighlightRange {
  className: string;
}

// The marks of the box by precedence: the word being spoken, else every
// place of the selected word, else every place of the article's words.
export function editorMarks(text: string, speaking: HighlightRange | undefined, selectedWord: string, articleWords: readonly string[] = []): EditorMark[] {
  if (speaking) return [{ ...speaking, className: SPEAKING_CLASS }];
  if (!selectedWord) return wordPlaces(text, articleWords).map((place) => ({ ...place, className: ARTICLE_WORD_CLASS }));
  const marks: EditorMark[] = [];
  for (let at = text.indexOf(selectedWord); at >= 0; at = text.indexOf(selectedWord, at + selectedWord.length))
    marks.push({ start: at, end: at + selectedWord.length, className: SELECTED_WORD_CLASS });
  return marks;
}

function marked(text: string, marks: EditorMark[]): ReactNode[] {
  const parts: ReactNode[] = [];
  let last = 0;
  for (const m of marks) {
    if (m.start < last || m.end > text.length) continue;
    parts.push(text.slice(last, m.start), <mark key={m.start} className={m.className}>{text.slice(m.start, m.end)}</mark>);
    last = m.end;
  }
  parts.push(text.slice(last), '\n');
  return parts;
}

export function EditorHighlights({ editor, text, marks }: { editor: RefObject<HTMLTextAreaElement | null>; text: string; marks: EditorMark[] }) {
  const backdrop = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const area = editor.current;
    const behind = backdrop.current;
    if (!area || !behind) return;
    const follow = () => {
      const style = getComputedStyle(area);
      for (const key of copied) behind.style[key] = style[key];
      behind.style.top = `${area.offsetTop}px`;
      behind.style.left = `${area.offsetLeft}px`;
      behind.style.width = `${area.offsetWidth}px`;
      behind.style.height = `${area.offsetHeight}px`;
      behind.scrollTop = area.scrollTop;
    };
    follow();
    const observer = new ResizeObserver(follow);
    observer.observe(area);
    area.addEventListener('scroll', follow);
    return () => {
      observer.disconnect();
      area.removeEventListener('scroll', follow);
    };
  }, [editor, text, marks.length]);
  if (!marks.length) return null;
  return (
    <div ref={backdrop} className="quolva-editor-highlights" aria-hidden="true">
      {marked(text, marks)}
    </div>
  );
}
