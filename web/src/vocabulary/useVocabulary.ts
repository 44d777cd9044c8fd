// One word collection per mounted translator view: its count and switch are
// read when the view mounts, and every normal end of a run is checked
// against it.

import { useEffect, useState, useSyncExternalStore } from 'react';
import { getSettings, saveSettings } from '../settings/store';
import { loadDatabase } from '../translator/browserDatabase';
import type { TranslatorSession } from '../translator/translatorSession';
import { VocabularyCollection, type VocabularySnapshot } from './vocabularyCollection';

export const vocabularyService = async () => (await loadDatabase()).vocabularyService;

export function useVocabulary(session: TranslatorSession): [VocabularyCollection, VocabularySnapshot] {
  const [collection] = useState(
    () =>
      new VocabularyCollection({
        service: vocabularyService,
        readAutoCollect: async () => (await getSettings()).autoCollect ?? false,
        saveAutoCollect: (on) => saveSettings({ autoCollect: on }),
      }),
  );
  useEffect(() => void collection.mount(), [collection]);
  useEffect(
    () => session.onNormalEnd((end) => void collection.reviewCheck(end.editorText, end.answer, end.wordMode)),
    [session, collection],
  );
  const snapshot = useSyncExternalStore(collection.subscribe, collection.getSnapshot);
  return [collection, snapshot];
}
