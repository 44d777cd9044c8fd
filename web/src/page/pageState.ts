// Page-wide shared state: one store per web view, created at page load and
// never persisted. A reader subscribes to one entry and re-renders when that
// entry changes; a writer sets an entry to a value or to a function of its
// old value.

import { useCallback, useSyncExternalStore } from 'react';

export interface PageState {
  collectedWordTotal: number;
  promotionShowedMap: Record<string, boolean>;
  promotionNeverDisplayMap: Record<string, boolean>;
  pinned: boolean;
}

export type Update<T> = T | ((old: T) => T);

class Store<S extends object> {
  private listeners = new Map<keyof S, Set<() => void>>();

  constructor(private state: S) {}

  get<K extends keyof S>(key: K): S[K] {
    return this.state[key];
  }

  set<K extends keyof S>(key: K, update: Update<S[K]>): S[K] {
    const old = this.state[key];
    const value = typeof update === 'function' ? (update as (o: S[K]) => S[K])(old) : update;
    if (!Object.is(value, old)) {
      this.state = { ...this.state, [key]: value };
      this.listeners.get(key)?.forEach((l) => l());
    }
    return value;
  }

  subscribe(key: keyof S, listener: () => void): () => void {
    let set = this.listeners.get(key);
    if (!set) this.listeners.set(key, (set = new Set()));
    set.add(listener);
    return () => set.delete(listener);
  }
}

export const pageState = new Store<PageState>({
  collectedWordTotal: 0,
  promotionShowedMap: {},
  promotionNeverDisplayMap: {},
  pinned: false,
});

// Page-wide flags that are not part of pageState proper.
export const pageFlags = new Store<{ showSettings: boolean }>({ showSettings: false });

function useEntry<S extends object, K extends keyof S>(store: Store<S>, key: K): [S[K], (u: Update<S[K]>) => S[K]] {
  const value = useSyncExternalStore(
    (l) => store.subscribe(key, l),
    () => store.get(key),
  );
  const set = useCallback((u: Update<S[K]>) => store.set(key, u), [store, key]);
  return [value, set];
}

export const usePageState = <K extends keyof PageState>(key: K) => useEntry(pageState, key);

// Whether the translator view shows its settings panel.
export const useShowSettings = () => useEntry(pageFlags, 'showSettings');
