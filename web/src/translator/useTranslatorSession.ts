// One translator session per mounted view: started while the view is
// mounted, its snapshot rendered on every change.

import { useEffect, useState, useSyncExternalStore } from 'react';
import { TranslatorSession, type TranslatorSnapshot } from './translatorSession';

export function useTranslatorSession(): [TranslatorSession, TranslatorSnapshot] {
  const [session] = useState(() => new TranslatorSession());
  useEffect(() => {
    session.start();
    return () => session.stop();
  }, [session]);
  const snapshot = useSyncExternalStore(session.subscribe, session.getSnapshot);
  return [session, snapshot];
}
