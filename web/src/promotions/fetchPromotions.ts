// The promotions feed: asked with the web view's own fetch (the user's proxy
// does not apply), its cache off and the time as `ts`. Any failure is logged
// and reads as a feed without promotions.

import { serviceAddresses } from '../serviceAddresses';
import type { PromotionFeed } from './promotion';

export async function fetchPromotions(
  address = serviceAddresses.promotions,
  now = Date.now(),
  fetcher: typeof fetch = fetch,
): Promise<PromotionFeed> {
  try {
    const url = new URL(address);
    url.searchParams.set('ts', String(now));
    const response = await fetcher(url.href, { cache: 'no-cache' });
    if (!response.ok) throw new Error(response.statusText);
    const feed: unknown = await response.json();
    return feed && typeof feed === 'object' ? (feed as PromotionFeed) : {};
  } catch (e) {
    console.error('Error fetching promotions: ', e);
    return {};
  }
}
