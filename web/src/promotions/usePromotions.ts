// The promotions of a page: the feed in the page's data cache, fetched when
// the page mounts, every 600,000 ms and, in the desktop shell, whenever the
// window gains the focus; and the two promotions chosen from it, again
// whenever the lists change or the window gains the focus. A fixed id takes
// that item instead of a choice.

import { useEffect, useMemo, useRef, useState } from 'react';
import useSWR from 'swr';
import { currentWindow, isDesktopShell } from '../shell';
import { fetchPromotions } from './fetchPromotions';
import { pickPromotion } from './pickPromotion';
import type { Promotion } from './promotion';
import { isShowed } from './promotionFlags';

export const FEED_REFRESH_MS = 600_000;

export interface PickedPromotions {
  apiKey?: Promotion;
  header?: Promotion;
}

export interface FixedPromotionIds {
  apiKey?: string;
  header?: string;
}

// Counts the times the window gained the focus.
function useFocusGains(): number {
  const [gains, setGains] = useState(0);
  useEffect(() => {
    if (!isDesktopShell()) return undefined;
    let stop: (() => void) | undefined;
    let mounted = true;
    currentWindow()
      .onFocusChanged(({ payload }) => {
        if (payload) setGains((n) => n + 1);
      })
      .then((unlisten) => (mounted ? (stop = unlisten) : unlisten()))
      .catch((e: unknown) => console.error('cannot follow the window focus for the promotions', e));
    return () => {
      mounted = false;
      stop?.();
    };
  }, []);
  return gains;
}

const fromList = (list: Promotion[] | undefined, id: string) => (Array.isArray(list) ? list.find((p) => p.id === id) : undefined);

// `refetchWith` fetches the feed again whenever it changes.
export function usePromotions(fixed: FixedPromotionIds = {}, refetchWith?: unknown): PickedPromotions {
  const { data: feed, mutate } = useSWR('promotions', () => fetchPromotions(), {
    refreshInterval: FEED_REFRESH_MS,
    revalidateOnFocus: false,
    revalidateOnReconnect: false,
  });
  const gains = useFocusGains();
  const previous = useRef(refetchWith);
  useEffect(() => {
    if (previous.current === refetchWith) return;
    previous.current = refetchWith;
    void mutate();
  }, [refetchWith, mutate]);
  useEffect(() => {
    if (gains > 0) void mutate();
  }, [gains, mutate]);
  // A focus gain chooses again even when the feed stays the same.
  return useMemo(() => {
    void gains;
    return {
      apiKey: fixed.apiKey ? fromList(feed?.openai_api_key, fixed.apiKey) : pickPromotion(feed?.openai_api_key, isShowed),
      header: fixed.header ? fromList(feed?.settings_header, fixed.header) : pickPromotion(feed?.settings_header, isShowed),
    };
  }, [feed, gains, fixed.apiKey, fixed.header]);
}
