// The dot on the translator view's settings button: shown when no promotion
// was marked as shown in the last 30 minutes, a promotion is chosen and one
// of the chosen is not yet shown. The feed is fetched again whenever the
// settings panel opens or closes; the 30-minute test runs on mount, on each
// opening or closing, and every 300,000 ms. The panel is handed the ids of
// the two chosen promotions.

import { useEffect, useState } from 'react';
import { usePageState } from '../page/pageState';
import type { Promotion } from './promotion';
import { isShowed, quietTimePassed } from './promotionFlags';
import { usePromotions, type FixedPromotionIds } from './usePromotions';

export const DOT_CHECK_MS = 300_000;

export type DotColour = 'warning' | 'accent';

// The rule itself; `quiet` is the 30-minute test.
export function promotionDot(
  quiet: boolean,
  apiKey: Promotion | undefined,
  header: Promotion | undefined,
  showed: (id: string) => boolean,
): DotColour | undefined {
  const chosen = [apiKey, header].filter((p): p is Promotion => p !== undefined);
  if (!quiet || chosen.length === 0 || chosen.every((p) => showed(p.id))) return undefined;
  return header ? 'warning' : 'accent';
}

export function useTranslatorPromotionDot(settingsOpen: boolean): { dot?: DotColour; ids: FixedPromotionIds } {
  const { apiKey, header } = usePromotions({}, settingsOpen);
  const [quiet, setQuiet] = useState(quietTimePassed);
  // The marks of this page re-run the rule at once.
  usePageState('promotionShowedMap');
  useEffect(() => {
    setQuiet(quietTimePassed());
    const timer = setInterval(() => setQuiet(quietTimePassed()), DOT_CHECK_MS);
    return () => clearInterval(timer);
  }, [settingsOpen]);
  return { dot: promotionDot(quiet, apiKey, header, isShowed), ids: { apiKey: apiKey?.id, header: header?.id } };
}
