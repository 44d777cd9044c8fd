// The lookup popup's page content: it follows "change-text" for a new source
// text and "translated-text-chunk" for the translator window's mirrored
// answer, and hides the popup on Escape or the close button.

import { useEffect, useState } from 'react';
import { commands } from '../bindings';
import { isDesktopShell, listen } from '../shell';
import { LOOKUP_EVENT } from '../translator/translatorSession';
import type { TranslatedTextChunk } from '../translator/lookupMirror';
import { InlineLookupPanel } from './InlineLookupPanel';
import { initialLookupState, withChunk, withNewSource } from './lookupState';

const hide = () => void commands.hideInlineLookupWindow().catch((e) => console.error(e));

export function InlineLookupView() {
  const [state, setState] = useState(initialLookupState);
  useEffect(() => {
    document.body.style.margin = '0';
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.key === 'Escape') hide();
    };
    document.addEventListener('keydown', onKeyDown);
    if (!isDesktopShell()) return () => document.removeEventListener('keydown', onKeyDown);
    const stops = Promise.all([
      listen<string>('change-text', ({ payload }) => setState((s) => withNewSource(s, payload))),
      listen<Partial<TranslatedTextChunk>>(LOOKUP_EVENT, ({ payload }) => setState((s) => withChunk(s, payload ?? {}))),
    ]);
    stops.catch((e) => console.error('cannot listen for the lookup popup events', e));
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      void stops.then((all) => all.forEach((stop) => stop())).catch(() => undefined);
    };
  }, []);
  return <InlineLookupPanel text={state.text} loading={state.loading} error={state.error} onClose={hide} />;
}
