// The article as the pieces it streamed in, always as text with its line
// breaks: a piece that is one of the words stands out bold in #f40.

import { isArticleWord } from './collectionRules';

export const ARTICLE_WORD_COLOUR = '#f40';

export function ArticleText({ pieces, words }: { pieces: readonly string[]; words: readonly string[] }) {
  return (
    <div data-testid="vocabulary-article" style={{ whiteSpace: 'pre-wrap', overflowWrap: 'break-word' }}>
      {pieces.map((piece, i) =>
        isArticleWord(piece, words) ? (
          <b key={i} data-article-word="" style={{ color: ARTICLE_WORD_COLOUR }}>
            {piece}
          </b>
        ) : (
          <span key={i}>{piece}</span>
        ),
      )}
    </div>
  );
}
