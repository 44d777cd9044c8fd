// Writes collected words as "<name>.csv" on the desktop through the shell's
// file-system plug-in, whose scope admits only the export's file names there.

import { toast } from 'sonner';
import { fs } from '../shell';
import { collectionCsv } from './collectionCsv';
import type { VocabularyRecord } from './database';

export const collectionFilePrefix = 'quolva-translator-collection-';

export async function exportCollection(name: string, records: readonly VocabularyRecord[]): Promise<void> {
  if (records.length === 0) return;
  try {
    await fs().writeTextFile(`${name}.csv`, collectionCsv(records), { baseDir: 'Desktop' });
  } catch (error) {
    console.error('the vocabulary export failed:', error);
    return;
  }
  toast('CSV file saved on Desktop', { duration: 5000, icon: '👏' });
}
