// The pages of the small companion windows, which take less of the page
// shell: the lookup popup and the quick translator build their own boundary
// and theme, the thumb takes only the theme, the OCR picker and the writing
// indicator none of it.

import type { ReactNode } from 'react';
import { ErrorBoundary } from '../page/ErrorBoundary';
import { ThemeProvider } from '../page/ThemeProvider';
import { ScreenshotView } from '../screenshot/ScreenshotView';
import { PageRoot } from './PageRoot';

function BoundaryAndTheme({ children }: { children: ReactNode }) {
  return (
    <ErrorBoundary>
      <ThemeProvider>{children}</ThemeProvider>
    </ErrorBoundary>
  );
}

export const InlineLookupPage = () => (
  <BoundaryAndTheme>
    <PageRoot label="inline_lookup" />
  </BoundaryAndTheme>
);

export const QuickTranslatorPage = () => (
  <BoundaryAndTheme>
    <PageRoot label="quick_translator" />
  </BoundaryAndTheme>
);

export const ThumbPage = () => (
  <ThemeProvider>
    <PageRoot label="thumb" />
  </ThemeProvider>
);

export const ScreenshotPage = () => (
  <PageRoot label="screenshot">
    <ScreenshotView />
  </PageRoot>
);

export const WritingIndicatorPage = () => <PageRoot label="writing_indicator" />;
