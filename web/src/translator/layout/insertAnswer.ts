// Inserting the answer into the input that had the focus before the
// translator window: a toast tells how it went.

import i18next from 'i18next';
import { toast } from 'sonner';
import { commands } from '../../bindings';

export async function insertAnswer(answer: string): Promise<void> {
  let failure: unknown;
  try {
    const result = await commands.insertTranslationIntoPreviousInput(answer);
    if (result.status === 'error') failure = result.error;
  } catch (e) {
    failure = e;
  }
  if (failure === undefined) {
    toast(i18next.t('Inserted into previous input'), { icon: '✅', duration: 2_000 });
  } else {
    console.error('inserting into the previous input failed:', failure);
    toast(i18next.t('Failed to insert into previous input'), { icon: '⚠️', duration: 3_000 });
  }
}

// Ctrl+Shift+Enter, also with Cmd on a keyboard that has it.
export const isInsertChord = (e: KeyboardEvent) => e.key === 'Enter' && e.shiftKey && (e.ctrlKey || e.metaKey) && !e.altKey;
