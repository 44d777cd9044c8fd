// The input box's token count, 500 ms after its text last changed; a failed
// count shows nothing.

import { useEffect, useState } from 'react';
import { countTokens } from './tokenCount';

export const TOKEN_COUNT_DELAY_MS = 500;

export function useTokenCount(text: string, model: string | undefined, onCount: (count: number) => void) {
  const [count, setCount] = useState<number | undefined>();
  useEffect(() => {
    let live = true;
    const timer = setTimeout(() => {
      countTokens(text, model ?? '')
        .then((n) => {
          if (!live) return;
          setCount(n);
          onCount(n);
        })
        .catch((e: unknown) => {
          console.error('counting the tokens failed:', e);
          if (live) setCount(undefined);
        });
    }, TOKEN_COUNT_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [text, model, onCount]);
  return count;
}
