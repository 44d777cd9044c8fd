// The frame of the larger pages, from the outside in: the error boundary, the
// styling engine with the theme, and a full-height container with the page's
// type settings. It also carries the frame's page-wide behaviour: Ctrl+, for
// the settings panel, the visibility watchdog, the translator window's pin
// state and the interface language from the settings. Links are the page
// entry's concern (linkClicks.ts), for framed and unframed pages alike.

import type { ReactNode } from 'react';
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { commands } from '../bindings';
import { isDesktopShell } from '../shell';
import { Toaster } from '../settings/controls/Toaster';
import { useSettings } from '../settings/useSettings';
import { ErrorBoundary } from './ErrorBoundary';
import { isSettingsShortcut } from './frameInput';
import { pageFlags } from './pageState';
import { ThemeProvider } from './ThemeProvider';
import { setPinned } from './usePinned';
import { startVisibilityWatchdog } from './visibilityWatchdog';

export interface PageFrameProps {
  isTranslatorWindow?: boolean;
  // Recolours the title-bar button of platforms that draw one; no title bar
  // is drawn on this desktop, so the flag changes nothing here.
  windowsTitlebarDisableDarkMode?: boolean;
  // Shows the speech-model downloads as toasts; the translator window always does.
  speechDownloads?: boolean;
  children: ReactNode;
}

export const frameContainerStyle = {
  minHeight: '100vh',
  background: 'var(--mantine-color-body)',
  color: 'var(--mantine-color-text)',
  fontSize: 14,
  lineHeight: 1.6,
  fontFamily:
    'Inter, system-ui, -apple-system, "Segoe UI", Roboto, Ubuntu, Cantarell, "Noto Sans", "Helvetica Neue", Arial, sans-serif, "Apple Color Emoji", "Segoe UI Emoji", "Noto Color Emoji"',
  letterSpacing: '-0.01em',
  WebkitFontSmoothing: 'antialiased',
  MozOsxFontSmoothing: 'grayscale',
} as const;

function useFrameStart(isTranslatorWindow: boolean) {
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (!isSettingsShortcut(e)) return;
      e.preventDefault();
      if (isDesktopShell()) pageFlags.set('showSettings', (shown) => !shown);
    };
    document.addEventListener('keydown', onKeyDown);
    const stopWatchdog = isDesktopShell() ? startVisibilityWatchdog(() => commands.recoverWebviewVisibility()) : undefined;
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      stopWatchdog?.();
    };
  }, []);

  useEffect(() => {
    if (!isTranslatorWindow) return;
    commands
      .getTranslatorWindowAlwaysOnTop()
      .then((onTop) => setPinned(() => onTop))
      .catch((e) => console.error(e));
  }, [isTranslatorWindow]);
}

function useInterfaceLanguage() {
  const { settings } = useSettings();
  const { i18n } = useTranslation();
  const wanted = settings?.i18n;
  // The stored choice is applied when it changes, so a language picked in
  // the settings form before saving stays in place meanwhile.
  const applied = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (!wanted || wanted === applied.current) return;
    applied.current = wanted;
    if (wanted !== i18n.language) void i18n.changeLanguage(wanted);
  }, [wanted, i18n]);
}

function FrameBody({ isTranslatorWindow = false, speechDownloads = false, children }: PageFrameProps) {
  useFrameStart(isTranslatorWindow);
  useInterfaceLanguage();
  return (
    <div data-page-frame="" style={frameContainerStyle}>
      {children}
      <Toaster speechDownloads={isTranslatorWindow || speechDownloads} />
    </div>
  );
}

export function PageFrame(props: PageFrameProps) {
  return (
    <ErrorBoundary>
      <ThemeProvider>
        <FrameBody {...props} />
      </ThemeProvider>
    </ErrorBoundary>
  );
}
