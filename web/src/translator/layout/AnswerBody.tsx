// The answer in the renderer its action asks for: Markdown (also for
// explaining code), LaTeX, or paragraphs of speakable text. While a run is
// active the text stays plain; once it ends its words become dictionary
// links and its phonetic and example parts can be played.

import { Box } from '@mantine/core';
import type { ReactNode } from 'react';
import { LatexAnswer } from '../../answer/LatexAnswer';
import { MarkdownAnswer } from '../../answer/MarkdownAnswer';
import { SpeakableText } from '../../answer/SpeakableText';
import type { HighlightRange } from '../../answer/textRenderer';
import { useWordLinks } from '../../dictionary/DictionaryCardProvider';
import type { Settings } from '../../settings/settingKeys';
import type { TranslatorSnapshot } from '../translatorSession';

interface AnswerBodyProps {
  view: TranslatorSnapshot;
  settings?: Settings;
  speaking?: HighlightRange;
  // Shown after the first paragraph of a finished plain answer (the collection toggle in word mode).
  firstParagraphExtra?: ReactNode;
}

// The language in which parts of the answer are read aloud.
export function answerSpeechLanguage(view: Pick<TranslatorSnapshot, 'wordMode' | 'sourceLang' | 'targetLang'>): string {
  return (view.wordMode ? view.sourceLang : view.targetLang) || 'en';
}

function paragraphs(answer: string) {
  let offset = 0;
  return answer.split('\n').map((text) => {
    const start = offset;
    offset += text.length + 1;
    return { text, start };
  });
}

export function AnswerBody({ view, settings, speaking, firstParagraphExtra }: AnswerBodyProps) {
  const renderText = useWordLinks();
  const { answer, translating } = view;
  const format = view.selectedAction?.outputRenderingFormat;
  const lang = answerSpeechLanguage(view);
  const tts = settings?.tts;

  let body;
  if (view.selectedAction?.mode === 'explain-code' || format === 'markdown') {
    body = translating ? (
      <MarkdownAnswer markdown={answer} />
    ) : (
      <MarkdownAnswer markdown={answer} renderText={renderText} speech={{ lang, fallback: view.editorText }} tts={tts} />
    );
  } else if (format === 'latex') {
    body = <LatexAnswer text={answer} />;
  } else {
    body = paragraphs(answer).map((p) => (
      <div key={p.start} className="quolva-answer-paragraph">
        {translating ? (
          p.text
        ) : (
          <SpeakableText
            text={p.text}
            fallback={view.editorText}
            lang={lang}
            tts={tts}
            renderText={renderText}
            highlight={speaking && speaking.end > p.start && speaking.start < p.start + p.text.length ? { start: speaking.start - p.start, end: speaking.end - p.start } : undefined}
          />
        )}
        {!translating && p.start === 0 && firstParagraphExtra}
      </div>
    ));
  }
  return (
    <Box
      data-testid="translator-answer"
      data-translating={translating || undefined}
      className={translating ? 'quolva-answer quolva-answer-running' : 'quolva-answer'}
      style={{ fontSize: settings?.fontSize }}
    >
      {body}
    </Box>
  );
}
