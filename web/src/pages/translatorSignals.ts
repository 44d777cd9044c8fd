// The native side's signals to the translator page and what they change: a
// new text ("change-text", an empty one ignored), the window being shown
// ("show") and the settings panel being asked for ("show-settings"). Each
// of them renews the view key, which makes the translator view apply its
// external text again and focus its editor.

import { useEffect, useState } from 'react';
import { v4 as uuidv4 } from 'uuid';
import { listen, type Unlisten } from '../shell';

// Six lower-case hexadecimal digits of a fresh random UUID.
export const newViewKey = () => uuidv4().replace(/-/g, '').slice(0, 6);

export interface TranslatorSignals {
  renewViewKey(): void;
  newText(text: string): void;
  openSettings(): void;
}

export async function followTranslatorSignals(on: TranslatorSignals): Promise<Unlisten> {
  const stops = await Promise.all([
    listen<string>('change-text', ({ payload }) => {
      if (!payload) return;
      on.renewViewKey();
      on.newText(payload);
    }),
    listen('show', () => on.renewViewKey()),
    listen('show-settings', () => {
      on.renewViewKey();
      on.openSettings();
    }),
  ]);
  return () => stops.forEach((stop) => stop());
}

// The view key and the settings-panel flag, which the page never clears.
export function useTranslatorSignals(newText: (text: string) => void): { viewKey: string; showSettings: boolean } {
  const [viewKey, setViewKey] = useState(newViewKey);
  const [showSettings, setShowSettings] = useState(false);
  useEffect(() => {
    const stop = followTranslatorSignals({
      renewViewKey: () => setViewKey(newViewKey()),
      newText,
      openSettings: () => setShowSettings(true),
    });
    stop.catch((e) => console.error('cannot listen for the translator window signals', e));
    return () => void stop.then((unlisten) => unlisten()).catch(() => undefined);
  }, [newText]);
  return { viewKey, showSettings };
}
