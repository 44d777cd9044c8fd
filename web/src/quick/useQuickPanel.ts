// The state of one quick translator panel and its runs: a detection on
// mount (again, narrow, when the provider or a language setting changes),
// on "use wider context" and on "re-detect", and one translation at a time.
// Each run has its own cancellation handle; unmounting cancels both.

import { useCallback, useEffect, useRef, useState } from 'react';
import type { AxContext } from '../bindings';
import { makeEngine } from '../engines/registry';
import { detectLanguage } from '../lang/detectLanguage';
import { translate } from '../prompts/translate';
import { useSettings } from '../settings/useSettings';
import { loadDatabase } from '../translator/browserDatabase';
import type { Candidate } from './candidateLines';
import { detectCandidates, translateCandidate } from './quickRuns';

const HISTORY_SAMPLE = 200;

async function historySample() {
  const { historyService } = await loadDatabase();
  return (await historyService.list({ limit: HISTORY_SAMPLE })).map(({ text, createdAt }) => ({ text, createdAt: createdAt ?? 0 }));
}

async function translateAction() {
  const { actionService } = await loadDatabase();
  return (await actionService.list()).find((action) => action.mode === 'translate');
}

export interface QuickPanelState {
  context: AxContext | null;
  candidates: Candidate[];
  active: number;
  detecting: boolean;
  message: string;
  translating: boolean;
  translation: string;
  error: string;
  wide: boolean;
}

const fresh = (wide: boolean): QuickPanelState => ({
  context: null,
  candidates: [],
  active: 0,
  detecting: true,
  message: '',
  translating: false,
  translation: '',
  error: '',
  wide,
});

export function useQuickPanel(readContext: (wide: boolean) => Promise<AxContext>) {
  const { settings } = useSettings();
  const [state, setState] = useState<QuickPanelState>(() => ({ ...fresh(false), detecting: false }));
  const detection = useRef<AbortController | null>(null);
  const translation = useRef<AbortController | null>(null);
  const target = settings?.defaultTargetLanguage || 'en';
  const provider = settings?.provider;
  const loaded = settings !== undefined;

  const translateOne = useCallback(
    (candidate: Candidate, index: number) => {
      translation.current?.abort();
      const handle = new AbortController();
      translation.current = handle;
      setState((s) => ({ ...s, active: index, translating: true, error: '', translation: '' }));
      void translateCandidate({ translateAction, detectLanguage, translate }, candidate.text, target, handle.signal, {
        text: (update) => setState((s) => ({ ...s, translation: update(s.translation) })),
        end: (error) => setState((s) => ({ ...s, translating: false, error: error || s.error })),
      });
    },
    [target],
  );

  const detect = useCallback(
    (wide: boolean) => {
      // The first detection waits for the settings; a missing provider is then the engine's error.
      if (!loaded) return;
      detection.current?.abort();
      translation.current?.abort();
      const handle = new AbortController();
      detection.current = handle;
      setState((s) => ({ ...fresh(wide), context: s.context }));
      void detectCandidates(
        {
          readContext,
          historySample,
          sendMessage: (id, request) => makeEngine(id).sendMessage(request),
          now: () => Date.now(),
        },
        { wide, provider: provider ?? '', targetLanguage: target },
        handle.signal,
        {
          context: (context) => setState((s) => ({ ...s, context })),
          candidates: (candidates) => setState((s) => ({ ...s, candidates })),
          translate: (candidate) => translateOne(candidate, 0),
          end: (message) => setState((s) => ({ ...s, detecting: false, message: message || s.message })),
        },
      );
    },
    [loaded, provider, target, readContext, translateOne],
  );

  const language = settings?.i18n;
  useEffect(() => {
    detect(false);
  }, [detect, language]);

  useEffect(
    () => () => {
      detection.current?.abort();
      translation.current?.abort();
    },
    [],
  );

  return {
    state,
    widen: () => detect(true),
    redetect: () => detect(state.wide),
    choose: (index: number) => translateOne(state.candidates[index], index),
    fontSize: settings?.fontSize,
  };
}
