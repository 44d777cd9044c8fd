// Back and forward through the translations made since the page was opened:
// at most 50 entries and a position. A new translation drops every entry
// after the position; two entries are the same translation when the text,
// both languages and the action agree, whatever the provider and model.

import type { CompleteState } from './translationState';

export interface StackEntry {
  text: string;
  sourceLang: string;
  targetLang: string;
  actionId?: number;
  actionMode?: string;
  provider?: string;
  engineModel?: string;
  translatedText: string;
  isWordMode: boolean;
}

export const BACK_FORWARD_SIZE = 50;

type Translation = Pick<StackEntry, 'text' | 'sourceLang' | 'targetLang' | 'actionId' | 'actionMode'>;

const translationOf = (state: CompleteState): Translation => ({
  text: state.text,
  sourceLang: state.sourceLang,
  targetLang: state.targetLang,
  actionId: state.action.id,
  actionMode: state.action.mode,
});

export function sameTranslation(a: Translation, b: Translation): boolean {
  return (
    a.text === b.text &&
    a.sourceLang === b.sourceLang &&
    a.targetLang === b.targetLang &&
    a.actionId === b.actionId &&
    a.actionMode === b.actionMode
  );
}

export class BackForwardStack {
  private entries: StackEntry[] = [];
  private position = -1;

  constructor(readonly capacity = BACK_FORWARD_SIZE) {}

  current(): StackEntry | undefined {
    return this.entries[this.position];
  }

  private isCurrent(state: CompleteState): boolean {
    const entry = this.current();
    return entry !== undefined && sameTranslation(entry, translationOf(state));
  }

  push(state: CompleteState): void {
    if (this.isCurrent(state)) return;
    this.entries = this.entries.slice(0, this.position + 1);
    this.entries.push({
      ...translationOf(state),
      provider: state.provider,
      engineModel: state.engineModel,
      translatedText: '',
      isWordMode: false,
    });
    if (this.entries.length > this.capacity) this.entries.shift();
    this.position = this.entries.length - 1;
  }

  // The entry at the position keeps the answer of its own translation only.
  recordAnswer(state: CompleteState, answer: string, isWordMode: boolean): void {
    if (this.isCurrent(state)) this.entries[this.position] = { ...this.entries[this.position], translatedText: answer, isWordMode };
  }

  get canBack(): boolean {
    return this.position > 0;
  }

  get canForward(): boolean {
    return this.position < this.entries.length - 1;
  }

  back(): StackEntry | undefined {
    if (!this.canBack) return undefined;
    this.position -= 1;
    return this.current();
  }

  forward(): StackEntry | undefined {
    if (!this.canForward) return undefined;
    this.position += 1;
    return this.current();
  }

  get length(): number {
    return this.entries.length;
  }
}
