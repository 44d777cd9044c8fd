// The language of a code block by its "language-" class, "text" when none.
export function blockLanguageOf(className: string | undefined): string {
  return /(?:^|\s)language-(\S+)/.exec(className ?? '')?.[1] ?? 'text';
}
