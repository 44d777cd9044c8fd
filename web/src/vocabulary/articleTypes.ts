// The kinds of article that Big Bang can have written from the collected
// words: the prompt goes into the request, the caption (an interface text)
// into the selector. The misspelt "insteresting" is the product's own text.

export interface ArticleType {
  id: string;
  prompt: string;
  caption: string;
}

export const articleTypes: readonly ArticleType[] = [
  { id: 'story', prompt: 'an insteresting story', caption: 'An insteresting story' },
  { id: 'newsletter', prompt: 'a political newsletter', caption: 'A political newsletter' },
  { id: 'sports', prompt: 'a sports bulletin', caption: 'A sports bulletin' },
  { id: 'lyric', prompt: 'a catchy lyric', caption: 'A catchy lyric' },
  { id: 'poem', prompt: 'a smooth poem', caption: 'A smooth poem' },
];

export const defaultArticleType = articleTypes[0].id;

export const articleTypeById = (id: string | null | undefined) => articleTypes.find((type) => type.id === id);
