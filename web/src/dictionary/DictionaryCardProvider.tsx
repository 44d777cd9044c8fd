// The dictionary card around a piece of a view: while enabled, the text
// renderer it offers (useWordLinks) turns every English word into a link;
// pointing at one for 220 ms opens the card for it, leaving the link or the
// card closes it 130 ms later, and a click (or Enter, Space) asks the view to
// translate the word itself.

import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactNode,
} from 'react';
import { createPortal } from 'react-dom';
import type { TextRenderer } from '../answer/textRenderer';
import { placeCard } from './cardPlacement';
import { DictionaryCard, type CardStatus } from './DictionaryCard';
import { DictionaryLookup, type DictionaryEntry } from './dictionaryLookup';
import { splitWords } from './wordPattern';

export const SHOW_DELAY_MS = 220;
export const HIDE_DELAY_MS = 130;

// One cache of entries for the page, whichever view asks.
const pageLookup = new DictionaryLookup();

interface WordLinkHandlers {
  enter(word: string, link: HTMLElement, delayed: boolean): void;
  leave(): void;
  choose(word: string): void;
}

const CardContext = createContext<WordLinkHandlers | undefined>(undefined);

function WordLink({ word, handlers }: { word: string; handlers: WordLinkHandlers }) {
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    handlers.choose(word);
  };
  return (
    <span
      role="link"
      tabIndex={0}
      className="quolva-word-link"
      data-word-link={word}
      onMouseEnter={(e) => handlers.enter(word, e.currentTarget, true)}
      onMouseLeave={handlers.leave}
      onFocus={(e) => handlers.enter(word, e.currentTarget, false)}
      onBlur={handlers.leave}
      onClick={() => handlers.choose(word)}
      onKeyDown={onKeyDown}
    >
      {word}
    </span>
  );
}

// The word-link renderer while the card is enabled, else nothing.
export function useWordLinks(): TextRenderer | undefined {
  const handlers = useContext(CardContext);
  return useMemo(
    () =>
      handlers &&
      ((text: string) =>
        splitWords(text).map((part, i) =>
          'word' in part ? <WordLink key={i} word={part.word} handlers={handlers} /> : part.text,
        )),
    [handlers],
  );
}

interface Active {
  word: string;
  link: HTMLElement;
}

export interface DictionaryCardProviderProps {
  enabled: boolean;
  onOpenDetails: (word: string) => void;
  lookup?: DictionaryLookup;
  children: ReactNode;
}

export function DictionaryCardProvider({ enabled, onOpenDetails, lookup = pageLookup, children }: DictionaryCardProviderProps) {
  const [active, setActive] = useState<Active | undefined>();
  const [status, setStatus] = useState<CardStatus>('idle');
  const [entry, setEntry] = useState<DictionaryEntry | null | undefined>();
  const [place, setPlace] = useState<{ left: number; top: number; width: number } | undefined>();
  const showTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const hideTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const fetching = useRef<AbortController | undefined>(undefined);
  const activeRef = useRef<Active | undefined>(undefined);
  const card = useRef<HTMLDivElement>(null);
  const latest = useRef({ onOpenDetails, lookup });
  useEffect(() => {
    latest.current = { onOpenDetails, lookup };
  });

  const clearTimers = () => {
    clearTimeout(showTimer.current);
    clearTimeout(hideTimer.current);
  };

  const close = useCallback(() => {
    clearTimers();
    fetching.current?.abort();
    activeRef.current = undefined;
    setActive(undefined);
    setStatus('idle');
    setEntry(undefined);
  }, []);

  const open = useCallback((word: string, link: HTMLElement) => {
    fetching.current?.abort();
    const controller = new AbortController();
    fetching.current = controller;
    activeRef.current = { word, link };
    setActive({ word, link });
    setStatus('loading');
    setEntry(undefined);
    latest.current.lookup.lookUp(word, controller.signal).then(
      (found) => {
        if (controller.signal.aborted) return;
        setEntry(found);
        setStatus(found ? 'ready' : 'empty');
      },
      (e: unknown) => {
        if (controller.signal.aborted || (e as { name?: string })?.name === 'AbortError') return;
        console.error('dictionary lookup failed:', e);
        setStatus('error');
      },
    );
  }, []);

  const handlers = useMemo<WordLinkHandlers>(
    () => ({
      enter(word, link, delayed) {
        clearTimers();
        if (activeRef.current && activeRef.current.word !== word) close();
        if (delayed) showTimer.current = setTimeout(() => open(word, link), SHOW_DELAY_MS);
        else open(word, link);
      },
      leave() {
        clearTimers();
        hideTimer.current = setTimeout(close, HIDE_DELAY_MS);
      },
      choose(word) {
        close();
        latest.current.onOpenDetails(word);
      },
    }),
    [close, open],
  );

  // A disabled provider offers no links and shows no card.
  useEffect(() => {
    if (!enabled) close();
  }, [enabled, close]);

  useEffect(() => {
    if (!active) return;
    const onKey = (e: globalThis.KeyboardEvent) => e.key === 'Escape' && close();
    window.addEventListener('resize', close);
    window.addEventListener('scroll', close, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('resize', close);
      window.removeEventListener('scroll', close, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [active, close]);

  useEffect(() => () => close(), [close]);

  useLayoutEffect(() => {
    if (!active) return setPlace(undefined);
    const height = card.current?.getBoundingClientRect().height ?? 0;
    setPlace(placeCard(active.link.getBoundingClientRect(), height, { width: window.innerWidth, height: window.innerHeight }));
  }, [active, entry, status]);

  const root = active?.link.getRootNode();
  const container = root instanceof ShadowRoot ? root : document.body;

  return (
    <CardContext.Provider value={enabled ? handlers : undefined}>
      {children}
      {active &&
        createPortal(
          <DictionaryCard
            ref={card}
            word={active.word}
            entry={entry}
            status={status}
            style={{
              position: 'fixed',
              zIndex: 10000,
              left: place?.left ?? 0,
              top: place?.top ?? 0,
              width: place?.width,
              visibility: place ? 'visible' : 'hidden',
            }}
            onOpenDetails={() => handlers.choose(active.word)}
            onPointerEnter={() => clearTimeout(hideTimer.current)}
            onPointerLeave={handlers.leave}
          />,
          container,
        )}
    </CardContext.Provider>
  );
}
