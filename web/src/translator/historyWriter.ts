// Writes each finished answer to the history once: the write key (text,
// answer, languages and action) skips a repeated write, and while a record
// id is kept a later answer updates that record instead of adding one. A
// failed write is printed and changes nothing else.

import type { HistoryRecord } from '../db';
import { loadDatabase } from './browserDatabase';
import { isComplete, type TranslationState } from './translationState';

export interface FinishedAnswer {
  state: TranslationState;
  answer: string;
  wordMode: boolean;
  tokenCount: number;
  // The settings' service and model, for a state that names none.
  settingProvider?: string;
  settingModel?: string;
}

export function historyWriteKey(state: TranslationState, answer: string): string {
  const action = state.action;
  return [state.text, answer, state.sourceLang, state.targetLang, action?.id ?? action?.mode ?? ''].join('__');
}

export class HistoryWriter {
  private recordId: number | undefined;
  private lastKey: string | undefined;
  // Raised whenever the record id is cleared or set, so that a write still
  // under way keeps its new id only while nothing has moved on since.
  private generation = 0;

  constructor(private readonly history = async () => (await loadDatabase()).historyService) {}

  reset(): void {
    this.keep(undefined);
  }

  // A restored history item: a later answer updates its record.
  keep(recordId: number | undefined): void {
    this.recordId = recordId;
    this.lastKey = undefined;
    this.generation += 1;
  }

  async write(finished: FinishedAnswer): Promise<void> {
    const { state, answer } = finished;
    if (!answer.trim() || !isComplete(state)) return;
    const key = historyWriteKey(state, answer);
    if (key === this.lastKey) return;
    const { generation, recordId } = this;
    try {
      const history = await this.history();
      if (recordId !== undefined) {
        await history.update(recordId, { translatedText: answer, tokenCount: finished.tokenCount });
      } else {
        const record: HistoryRecord = {
          text: state.text,
          translatedText: answer,
          sourceLang: state.sourceLang,
          targetLang: state.targetLang,
          actionId: state.action.id,
          actionName: state.action.name,
          actionMode: state.action.mode,
          provider: state.provider || finished.settingProvider || '',
          engineModel: state.engineModel || finished.settingModel || '',
          wordMode: finished.wordMode,
          tokenCount: finished.tokenCount,
        };
        const created = await history.create(record);
        if (generation === this.generation) this.recordId = created.id;
      }
      if (generation === this.generation) this.lastKey = key;
    } catch (e) {
      console.error('Failed to persist history', e);
    }
  }
}
