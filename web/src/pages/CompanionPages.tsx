// The pages of the small companion windows, which take less of the page
// shell: the lookup popup and the quick translator build their own boundary
// and theme, the thumb takes only the theme, the OCR picker and the writing
// indicator none of it.

import { useEffect, type ReactNode } from 'react';
import { startMonitoring } from '../analytics/startMonitoring';
import appIcon from '../../../app/icons/32x32.png';
import { WritingIndicatorView } from '../indicator/WritingIndicatorView';
import { InlineLookupView } from '../lookup/InlineLookupView';
import { ErrorBoundary } from '../page/ErrorBoundary';
import { frameContainerStyle } from '../page/PageFrame';
import { ThemeProvider } from '../page/ThemeProvider';
import { QuickTranslatorView } from '../quick/QuickTranslatorView';
import { ScreenshotView } from '../screenshot/ScreenshotView';
import { PageRoot } from './PageRoot';

function BoundaryAndTheme({ children }: { children: ReactNode }) {
  return (
    <ErrorBoundary>
      <ThemeProvider>{children}</ThemeProvider>
    </ErrorBoundary>
  );
}

// The two popups report errors and page statistics as the translator window does.
function Monitored() {
  useEffect(startMonitoring, []);
  return null;
}

export const InlineLookupPage = () => (
  <BoundaryAndTheme>
    <Monitored />
    <PageRoot label="inline_lookup">
      <div style={frameContainerStyle}>
        <InlineLookupView />
      </div>
    </PageRoot>
  </BoundaryAndTheme>
);

export const QuickTranslatorPage = () => (
  <BoundaryAndTheme>
    <Monitored />
    <PageRoot label="quick_translator">
      <QuickTranslatorView />
    </PageRoot>
  </BoundaryAndTheme>
);

const thumbStyle = { width: '100vw', height: '100vh', background: 'var(--mantine-color-body)' } as const;

export const ThumbPage = () => (
  <ThemeProvider>
    <PageRoot label="thumb">
      <div className="thumb" style={thumbStyle}>
        <img src={appIcon} alt="" draggable={false} style={{ width: '100%', height: '100%', display: 'block' }} />
      </div>
    </PageRoot>
  </ThemeProvider>
);

export const ScreenshotPage = () => (
  <PageRoot label="screenshot">
    <ScreenshotView />
  </PageRoot>
);

export const WritingIndicatorPage = () => (
  <PageRoot label="writing_indicator">
    <WritingIndicatorView />
  </PageRoot>
);
