// The LaTeX renderer: formulas typeset by KaTeX (loaded on first use), every
// other part of the text shown as text, never as markup.

import { useEffect, useMemo, useState } from 'react';
import { latexSegments } from './latexSegments';

type Katex = typeof import('katex').default;

let katexModule: Promise<Katex> | undefined;
const loadKatex = () =>
  (katexModule ??= Promise.all([import('katex'), import('katex/dist/katex.min.css')]).then(([k]) => k.default));

export function LatexAnswer({ text }: { text: string }) {
  const segments = useMemo(() => latexSegments(text), [text]);
  const [katex, setKatex] = useState<Katex | undefined>();
  const hasMath = segments.some((s) => 'math' in s);
  useEffect(() => {
    if (!hasMath || katex) return;
    let live = true;
    loadKatex()
      .then((k) => live && setKatex(() => k))
      .catch((e: unknown) => console.error('loading the formula renderer failed:', e));
    return () => {
      live = false;
    };
  }, [hasMath, katex]);

  return (
    <div className="quolva-latex" style={{ whiteSpace: 'pre-wrap' }}>
      {segments.map((s, i) => {
        if ('text' in s) return <span key={i}>{s.text}</span>;
        if (!katex) return <code key={i}>{s.math}</code>;
        // KaTeX escapes what it typesets and, without `trust`, makes no links or styles of the input.
        const html = katex.renderToString(s.math, { displayMode: s.display, throwOnError: false, strict: false });
        return s.display ? (
          <div key={i} dangerouslySetInnerHTML={{ __html: html }} />
        ) : (
          <span key={i} dangerouslySetInnerHTML={{ __html: html }} />
        );
      })}
    </div>
  );
}
