// The writing pill in its transparent window: it follows the start and finish
// events of a writing run and, once both subscriptions stand, asks the native
// side for a start it may have missed while the page was still loading.

import { useEffect, useState, type CSSProperties } from 'react';
import { commands } from '../bindings';
import { isDesktopShell, listen } from '../shell';
import { installIndicatorKeyframes } from './indicatorKeyframes';
import { createIndicatorRun, hiddenIndicator, indicatorLabel, type IndicatorState } from './indicatorRun';

async function followWritingRun(run: ReturnType<typeof createIndicatorRun>) {
  const stops = await Promise.all([
    listen<{ targetLanguage?: string } | null>('writing-indicator-start', ({ payload }) => {
      console.log('[indicator] received writing-indicator-start', payload);
      run.start(payload?.targetLanguage ?? '');
    }),
    listen('writing-indicator-finish', () => {
      console.log('[indicator] received writing-indicator-finish');
      run.finish();
    }),
  ]);
  try {
    const pending = await commands.getWritingIndicatorPendingLang();
    if (pending) {
      console.log('[indicator] recovered pending start from backend:', pending);
      run.start(pending);
    }
  } catch (e) {
    console.warn('[indicator] getWritingIndicatorPendingLang failed', e);
  }
  return () => stops.forEach((stop) => stop());
}

function useWritingRun(): IndicatorState {
  const [state, setState] = useState(hiddenIndicator);
  useEffect(() => {
    installIndicatorKeyframes(document);
    document.body.style.margin = '0';
    document.body.style.background = 'transparent';
    document.documentElement.style.background = 'transparent';
    document.documentElement.style.colorScheme = 'dark';
    if (!isDesktopShell()) return;
    const run = createIndicatorRun(setState);
    const stop = followWritingRun(run);
    stop.catch((e) => console.error('cannot listen for the writing run', e));
    return () => {
      run.dispose();
      void stop.then((unlisten) => unlisten()).catch(() => undefined);
    };
  }, []);
  return state;
}

const outer: CSSProperties = {
  position: 'fixed',
  inset: 0,
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'flex-start',
  padding: '0 14px',
  pointerEvents: 'none',
  color: 'rgba(255, 255, 255, 0.92)',
  fontFamily: 'system-ui, -apple-system, "Segoe UI", Roboto, Ubuntu, Cantarell, "Noto Sans", sans-serif',
  boxShadow: 'inset 0 0.5px 0 rgba(255, 255, 255, 0.1), inset 0 -0.5px 0 rgba(0, 0, 0, 0.2)',
  borderRadius: 14,
  overflow: 'hidden',
};

const PenIcon = () => (
  <svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2"
    strokeLinecap="round" strokeLinejoin="round" style={{ animation: 'wi-pen-wobble 1.8s ease-in-out infinite' }}>
    <path d="M12 20h9" />
    <path d="M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4Z" />
  </svg>
);

const CheckIcon = () => (
  <svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="rgba(120, 220, 160, 1)" strokeWidth="2.5"
    strokeLinecap="round" strokeLinejoin="round" style={{ animation: 'wi-check-pop 320ms ease-out 1' }}>
    <path d="M5 12.5l4.5 4.5L19 7" />
  </svg>
);

const dot = (delay: number): CSSProperties => ({
  width: 3,
  height: 3,
  borderRadius: '50%',
  background: 'rgba(255, 255, 255, 0.75)',
  animation: `wi-dot-pulse 1.3s ease-in-out ${delay}ms infinite`,
});

export function WritingIndicatorView() {
  const state = useWritingRun();
  const { done, visible } = state;
  return (
    <div style={outer} data-writing-indicator="">
      <div
        data-indicator-row={visible ? 'visible' : 'hidden'}
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 9,
          fontSize: 12.5,
          fontWeight: 500,
          letterSpacing: '0.05px',
          lineHeight: 1,
          opacity: visible ? 1 : 0,
          transform: visible ? 'none' : 'translateY(-2px)',
          transition: 'opacity 260ms ease, transform 320ms ease',
        }}
      >
        <span style={{ width: 14, height: 14, display: 'inline-flex' }} data-indicator-icon={done ? 'check' : visible ? 'pen' : ''}>
          {done ? <CheckIcon /> : visible ? <PenIcon /> : null}
        </span>
        <span
          data-indicator-label=""
          style={{ color: 'rgba(255, 255, 255, 0.88)', whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}
        >
          {indicatorLabel(state)}
        </span>
        {visible && !done && (
          <span style={{ display: 'inline-flex', gap: 3 }} data-indicator-dots="">
            {[0, 140, 280].map((delay) => (
              <span key={delay} style={dot(delay)} />
            ))}
          </span>
        )}
      </div>
    </div>
  );
}
