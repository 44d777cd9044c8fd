// The speakable-text renderer: an answer text with a play button after each
// phonetic notation (speaking its headword) and each example sentence
// (speaking the sentence, its words lit as they are spoken). Text pieces go
// through the given text renderer, or show the part of the highlight range
// that falls into them.

import { Fragment, useMemo, useState, type ReactNode } from 'react';
import type { TtsSettings } from '../settings/settingKeys';
import { segmentSpeechText } from '../speech/segmentSpeechText';
import { SpeakerButton } from '../speech/SpeakerButton';
import { speakablePieces } from './speakablePieces';
import type { HighlightRange, TextRenderer } from './textRenderer';

export const SPEAKING_CLASS = 'tarvik-hit-speaking';

export interface SpeakableTextProps {
  text: string;
  fallback?: string;
  highlight?: HighlightRange;
  lang: string;
  tts?: TtsSettings;
  renderText?: TextRenderer;
}

function PlayButton({ text, lang, tts, onWord }: { text: string; lang: string; tts?: TtsSettings; onWord?: (i?: number) => void }) {
  return (
    <SpeakerButton
      text={text}
      lang={lang}
      tts={tts}
      label={`播放 ${text}`}
      onWordBoundary={onWord}
      onPlaybackEnd={() => onWord?.(undefined)}
    />
  );
}

function ExamplePiece({ text, lang, tts }: { text: string; lang: string; tts?: TtsSettings }) {
  const [spoken, setSpoken] = useState<number | undefined>();
  const segments = useMemo(() => segmentSpeechText(text, lang), [text, lang]);
  return (
    <span data-example="">
      {segments.map((s) => (
        <span key={s.start} className={s.wordIndex !== undefined && s.wordIndex === spoken ? SPEAKING_CLASS : undefined}>
          {s.text}
        </span>
      ))}{' '}
      <PlayButton text={text} lang={lang} tts={tts} onWord={setSpoken} />
    </span>
  );
}

function highlighted(text: string, start: number, range: HighlightRange): ReactNode {
  const from = Math.max(range.start - start, 0);
  const to = Math.min(range.end - start, text.length);
  if (from >= to) return text;
  return (
    <>
      {text.slice(0, from)}
      <mark className={SPEAKING_CLASS}>{text.slice(from, to)}</mark>
      {text.slice(to)}
    </>
  );
}

export function SpeakableText({ text, fallback = '', highlight, lang, tts, renderText }: SpeakableTextProps) {
  const pieces = useMemo(() => speakablePieces(text, fallback), [text, fallback]);
  return (
    <>
      {pieces.map((piece) => {
        if (piece.kind === 'phonetic')
          return (
            <span key={piece.start} data-phonetic="">
              {piece.text} <PlayButton text={piece.speak} lang={lang} tts={tts} />
            </span>
          );
        if (piece.kind === 'example') return <ExamplePiece key={piece.start} text={piece.text} lang={lang} tts={tts} />;
        const shown = highlight ? highlighted(piece.text, piece.start, highlight) : renderText ? renderText(piece.text) : piece.text;
        return <Fragment key={piece.start}>{shown}</Fragment>;
      })}
    </>
  );
}
