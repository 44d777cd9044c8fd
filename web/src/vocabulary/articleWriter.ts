// Big Bang: the language-model service writes a short article of the chosen
// type from the most reviewed words. The article is kept as the pieces it
// streamed in, because a piece that is one of the words is shown apart.
// Choosing another type stops a running article and clears it.

import type { VocabularyService } from '../db';
import type { TranslationRequest } from '../prompts';
import { articleTypeById, defaultArticleType } from './articleTypes';
import { ARTICLE_WORD_COUNT, articleRequestText } from './collectionRules';

export interface ArticleSnapshot {
  typeId: string | null;
  pieces: string[];
  words: string[];
  writing: boolean;
  done: boolean;
}

export interface ArticleDeps {
  service: () => Promise<VocabularyService>;
  translate: (request: TranslationRequest) => Promise<void>;
  // A failure the user must see: NO_ARTICLE_TYPE (an interface text), or the service's error as it stands.
  notify: (message: string) => void;
}

export const NO_ARTICLE_TYPE = 'No article type selected';

const isAbortError = (e: unknown) => (e as { name?: unknown } | null)?.name === 'AbortError';
const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));

export class ArticleWriter {
  private snapshot: ArticleSnapshot = { typeId: defaultArticleType, pieces: [], words: [], writing: false, done: false };
  private readonly listeners = new Set<() => void>();
  private controller: AbortController | undefined;

  constructor(private readonly deps: ArticleDeps) {}

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  readonly getSnapshot = (): ArticleSnapshot => this.snapshot;

  get text(): string {
    return this.snapshot.pieces.join('');
  }

  chooseType(typeId: string | null): void {
    this.cancel();
    this.set({ typeId, pieces: [], writing: false, done: false });
  }

  cancel(): void {
    this.controller?.abort();
    this.controller = undefined;
  }

  async write(): Promise<void> {
    const type = articleTypeById(this.snapshot.typeId);
    if (!type) {
      this.deps.notify(NO_ARTICLE_TYPE);
      return;
    }
    this.cancel();
    const controller = new AbortController();
    this.controller = controller;
    const { signal } = controller;
    this.set({ pieces: [], writing: true, done: false });
    const finish = (changes: Partial<ArticleSnapshot> = {}) => {
      if (!signal.aborted) this.set({ writing: false, ...changes });
    };
    try {
      const items = await (await this.deps.service()).listFrequencyItems(ARTICLE_WORD_COUNT);
      if (signal.aborted) return;
      this.set({ words: items.map((item) => item.word) });
      await this.deps.translate({
        mode: 'big-bang',
        articlePrompt: type.prompt,
        text: articleRequestText(items),
        signal,
        onMessage: (message) => {
          if (signal.aborted || !message.content) return;
          this.set({ pieces: message.isFullText ? [message.content] : [...this.snapshot.pieces, message.content] });
        },
        onFinish: () => finish({ done: true }),
        onError: (error) => {
          finish();
          if (!signal.aborted) this.deps.notify(error);
        },
      });
      // A stream that ends without a finish reason still ends the article.
      if (this.snapshot.writing) finish({ done: true });
    } catch (e) {
      if (signal.aborted || isAbortError(e)) return;
      console.error('writing the article failed:', e);
      finish();
      this.deps.notify(errorText(e));
    }
  }

  private set(changes: Partial<ArticleSnapshot>): void {
    this.snapshot = { ...this.snapshot, ...changes };
    for (const listener of [...this.listeners]) listener();
  }
}
