// The translator page's half of the writing assistant: every "writing-text"
// from the native side starts a writing run. The listener is registered
// again whenever the writing target language changes, so a run always
// starts with the current setting; all runs share one queue.

import { useEffect } from 'react';
import { commands } from '../bindings';
import type { Settings } from '../settings/settingKeys';
import { listen } from '../shell';
import { runWriting } from './writingRun';
import { WritingQueue } from './writingQueue';

const queue = new WritingQueue({ writeToInput: commands.writeToInput, finishWriting: commands.finishWriting });

// Listens once the page's settings have loaded.
export function useWritingLoop(settings: Settings | undefined): void {
  const loaded = settings !== undefined;
  const targetLanguage = settings?.writingTargetLanguage;
  useEffect(() => {
    if (!loaded) return;
    const stop = listen<string>('writing-text', ({ payload }) => void runWriting(payload, targetLanguage, queue));
    stop.catch((e) => console.error('[writing] cannot listen for writing-text', e));
    return () => void stop.then((unlisten) => unlisten()).catch(() => undefined);
  }, [targetLanguage, loaded]);
}
