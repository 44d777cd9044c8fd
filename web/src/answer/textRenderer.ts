// How a renderer hands its plain text runs to another one (the dictionary
// card's word links): a function from a run of text to what shows in its place.

import type { ReactNode } from 'react';

export type TextRenderer = (text: string) => ReactNode;

// Speech settings of a renderer that reads parts of its text aloud.
export interface SpeechOptions {
  lang: string;
  fallback: string;
}

export interface HighlightRange {
  start: number;
  end: number;
}
