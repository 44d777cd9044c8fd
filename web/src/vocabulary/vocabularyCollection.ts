// The translator view's side of the word collection, apart from React: the
// collected flag of the current input, the auto-collect switch, the number
// of collected words and which panel is open. Every failure of the database
// is printed and leaves the state as it was.

import type { VocabularyRecord, VocabularyService } from '../db';
import { collectedWord, newCollectionItem, reviewedItem } from './collectionRules';

export type VocabularyPanelState = 'hide' | 'vocabulary' | 'article';

export interface VocabularySnapshot {
  collected: boolean;
  autoCollect: boolean;
  collectTotal: number;
  panel: VocabularyPanelState;
}

export interface VocabularyDeps {
  service: () => Promise<VocabularyService>;
  readAutoCollect: () => Promise<boolean>;
  saveAutoCollect: (on: boolean) => Promise<void>;
  now?: () => number;
}

export class VocabularyCollection {
  private snapshot: VocabularySnapshot = { collected: false, autoCollect: false, collectTotal: 0, panel: 'hide' };
  private readonly listeners = new Set<() => void>();
  private readonly now: () => number;

  constructor(private readonly deps: VocabularyDeps) {
    this.now = deps.now ?? Date.now;
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  readonly getSnapshot = (): VocabularySnapshot => this.snapshot;

  // Reads the number of words and the switch. The switch is not written back
  // here: it is what the settings hold already (absent reads as off), and a
  // write at every start would rewrite a config.json the program only read,
  // one that did not fit its schema included.
  async mount(): Promise<void> {
    await Promise.all([
      this.attempt('counting the collected words', async (service) => this.set({ collectTotal: await service.countItems() })),
      (async () => {
        try {
          const on = await this.deps.readAutoCollect();
          this.set({ autoCollect: on });
        } catch (e) {
          console.error('reading the auto-collect setting failed:', e);
        }
      })(),
    ]);
  }

  // After a run's normal end: a collected word counts one more review, and
  // in word mode with auto collect on a new word is added.
  async reviewCheck(editorText: string, answer: string, wordMode: boolean): Promise<void> {
    const word = collectedWord(editorText);
    let found = false;
    const looked = await this.attempt('reviewing the word', async (service) => {
      const item = await service.getItem(word);
      if (item) {
        await service.putItem(reviewedItem(item));
        found = true;
      }
      this.set({ collected: found });
    });
    if (!looked || found || !wordMode || !this.snapshot.autoCollect) return;
    console.log('Auto collecting word: ', word);
    await this.add(word, answer);
  }

  // The button beside the answer: removes the current word, or adds it with its answer.
  async toggle(editorText: string, answer: string): Promise<void> {
    const word = collectedWord(editorText);
    if (!this.snapshot.collected) {
      await this.add(word, answer);
      return;
    }
    await this.attempt('removing the word', async (service) => {
      const item = await service.getItem(word);
      if (!item) return;
      await service.deleteItem(item.word);
      this.set({ collected: false, collectTotal: this.snapshot.collectTotal - 1 });
    });
  }

  setAutoCollect(on: boolean): void {
    if (on === this.snapshot.autoCollect) return;
    this.set({ autoCollect: on });
    this.deps.saveAutoCollect(on).catch((e: unknown) => console.error('saving the auto-collect setting failed:', e));
  }

  openPanel(panel: VocabularyPanelState): void {
    this.set({ panel });
  }

  // The review panel's toggle of a listed word; answers whether it went through.
  removeListed(word: string): Promise<boolean> {
    return this.attempt('removing the word', async (service) => {
      await service.deleteItem(word);
      this.set({ collectTotal: this.snapshot.collectTotal - 1 });
    });
  }

  addListed(item: VocabularyRecord): Promise<boolean> {
    return this.attempt('collecting the word', async (service) => {
      await service.putItem(item);
      this.set({ collectTotal: this.snapshot.collectTotal + 1 });
    });
  }

  // A word that is there already (collected meanwhile, say by another
  // window) is replaced without being counted twice.
  private async add(word: string, answer: string): Promise<void> {
    await this.attempt('collecting the word', async (service) => {
      const known = await service.isCollected(word);
      await service.putItem(newCollectionItem(word, answer, this.now()));
      this.set({ collected: true, collectTotal: this.snapshot.collectTotal + (known ? 0 : 1) });
    });
  }

  private async attempt(what: string, work: (service: VocabularyService) => Promise<void>): Promise<boolean> {
    try {
      await work(await this.deps.service());
      return true;
    } catch (e) {
      console.error(`${what} failed:`, e);
      return false;
    }
  }

  private set(changes: Partial<VocabularySnapshot>): void {
    this.snapshot = { ...this.snapshot, ...changes };
    for (const listener of [...this.listeners]) listener();
  }
}
