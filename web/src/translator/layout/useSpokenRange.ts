// The range of the word being spoken, from the speaker's word boundaries, in
// offsets of the text that holds the spoken part (which starts at `base`);
// cleared when playback ends.

import { useCallback, useState } from 'react';
import type { HighlightRange } from '../../answer/textRenderer';
import { segmentSpeechText } from '../../speech/segmentSpeechText';

export function useSpokenRange(spoken: string, lang: string, base = 0) {
  const [range, setRange] = useState<HighlightRange | undefined>();
  const onWordBoundary = useCallback(
    (index: number) => {
      const word = segmentSpeechText(spoken, lang).find((s) => s.wordIndex === index);
      if (word) setRange({ start: base + word.start, end: base + word.end });
    },
    [spoken, lang, base],
  );
  const onPlaybackEnd = useCallback(() => setRange(undefined), []);
  return { range, onWordBoundary, onPlaybackEnd };
}
