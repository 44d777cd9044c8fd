// The Markdown renderer shared by the translator view, the quick translator
// and the lookup popup. Its libraries load the first time an answer is shown
// in Markdown, so the pages' first script does not wait for them; until then
// the text shows as it stands.

import { lazy, Suspense } from 'react';
import type { TtsSettings } from '../settings/settingKeys';
import type { SpeechOptions, TextRenderer } from './textRenderer';

export interface MarkdownAnswerProps {
  markdown: string;
  linkTarget?: string;
  renderText?: TextRenderer;
  // With these, paragraph and list text can be read aloud piece by piece.
  speech?: SpeechOptions;
  tts?: TtsSettings;
}

const MarkdownRenderer = lazy(() => import('./markdownRenderer'));

export function MarkdownAnswer(props: MarkdownAnswerProps) {
  return (
    <Suspense fallback={<div style={{ whiteSpace: 'pre-wrap' }}>{props.markdown}</div>}>
      <MarkdownRenderer {...props} />
    </Suspense>
  );
}
