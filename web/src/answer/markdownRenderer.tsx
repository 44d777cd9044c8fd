// The Markdown renderer proper (loaded on first use, see MarkdownAnswer):
// GitHub-flavoured Markdown with tables and mathematics. Raw HTML in the
// answer shows as its text and never becomes elements; a link keeps only an
// absolute web or mail address. KaTeX and highlight.js are
// loaded only once an answer holds a formula or a code block.

import { Children, isValidElement, lazy, Suspense, useEffect, useState, type ReactElement, type ReactNode } from 'react';
import ReactMarkdown, { type Components, type Options } from 'react-markdown';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import { blockLanguageOf } from './codeLanguage';
import type { MarkdownAnswerProps } from './MarkdownAnswer';
import { SpeakableText } from './SpeakableText';
import './markdown.css';

type PluggableList = NonNullable<Options['rehypePlugins']>;

const CodeBlock = lazy(() => import('./CodeBlock'));

const remarkPlugins: PluggableList = [remarkGfm, remarkMath];
const mightHoldMath = (text: string) => /\$|\\\(|\\\[/.test(text);

let mathPlugins: Promise<PluggableList> | undefined;
const loadMathPlugins = () =>
  (mathPlugins ??= Promise.all([import('rehype-katex'), import('katex/dist/katex.min.css')]).then(([katex]) => [
    [katex.default, { throwOnError: false, strict: false }],
  ]));

function useRehypePlugins(markdown: string): PluggableList {
  const wanted = mightHoldMath(markdown);
  const [plugins, setPlugins] = useState<PluggableList>([]);
  useEffect(() => {
    if (!wanted || plugins.length) return;
    let live = true;
    loadMathPlugins()
      .then((p) => live && setPlugins(p))
      .catch((e: unknown) => console.error('loading the formula renderer failed:', e));
    return () => {
      live = false;
    };
  }, [wanted, plugins.length]);
  return plugins;
}

// Only an absolute web or mail address stays a link target: anything else
// (a relative address would point into the program's own pages) is dropped.
export function safeHref(href: string | undefined): string | undefined {
  try {
    const url = new URL(href ?? '');
    return ['http:', 'https:', 'mailto:'].includes(url.protocol) ? url.href : undefined;
  } catch {
    return undefined;
  }
}

const mapText = (children: ReactNode, render: (text: string) => ReactNode) =>
  Children.map(children, (child) => (typeof child === 'string' ? render(child) : child));

function codeOf(children: ReactNode): { code: string; className?: string } {
  const element = Children.toArray(children).find(isValidElement) as ReactElement<{ className?: string; children?: ReactNode }> | undefined;
  const text = Children.toArray(element?.props.children ?? children)
    .map((c) => (typeof c === 'string' ? c : ''))
    .join('');
  return { code: text.replace(/\n$/, ''), className: element?.props.className };
}

export default function MarkdownRenderer({ markdown, linkTarget, renderText, speech, tts }: MarkdownAnswerProps) {
  const rehypePlugins = useRehypePlugins(markdown);
  const inline = (children: ReactNode) => (renderText ? mapText(children, renderText) : children);
  const running = (children: ReactNode) =>
    speech
      ? mapText(children, (text) => (
          <SpeakableText text={text} fallback={speech.fallback} lang={speech.lang} tts={tts} renderText={renderText} />
        ))
      : inline(children);

  const components: Components = {
    p: ({ children }) => <p>{running(children)}</p>,
    li: ({ children, className }) => <li className={className}>{running(children)}</li>,
    h1: ({ children }) => <h1>{inline(children)}</h1>,
    h2: ({ children }) => <h2>{inline(children)}</h2>,
    h3: ({ children }) => <h3>{inline(children)}</h3>,
    h4: ({ children }) => <h4>{inline(children)}</h4>,
    h5: ({ children }) => <h5>{inline(children)}</h5>,
    h6: ({ children }) => <h6>{inline(children)}</h6>,
    strong: ({ children }) => <strong>{inline(children)}</strong>,
    em: ({ children }) => <em>{inline(children)}</em>,
    del: ({ children }) => <del>{inline(children)}</del>,
    a: ({ href, children }) => (
      <a href={safeHref(href)} target={linkTarget} rel="noopener noreferrer">
        {children}
      </a>
    ),
    pre: ({ children }) => {
      const { code, className } = codeOf(children);
      const language = blockLanguageOf(className);
      return (
        <Suspense
          fallback={
            <pre>
              <code>{code}</code>
            </pre>
          }
        >
          <CodeBlock code={code} language={language} />
        </Suspense>
      );
    },
  };

  return (
    <div className="quolva-markdown">
      <ReactMarkdown remarkPlugins={remarkPlugins} rehypePlugins={rehypePlugins} components={components}>
        {markdown}
      </ReactMarkdown>
    </div>
  );
}
