// The text the page hands to the translator view: the page sets it and then
// renews the view's `uuid`, on which the view applies it.

import { useSyncExternalStore } from 'react';

let externalText = '';
const listeners = new Set<() => void>();

export function setExternalText(text: string): void {
  if (text === externalText) return;
  externalText = text;
  for (const listener of [...listeners]) listener();
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => void listeners.delete(listener);
};

export function useExternalText(): string {
  return useSyncExternalStore(subscribe, () => externalText);
}
