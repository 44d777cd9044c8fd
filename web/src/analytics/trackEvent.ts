// Usage-analytics events of the pages, recorded by the native analytics
// plug-in. A failed call is dropped: never retried, never reported again.

import { invoke } from '../shell';

export function trackEvent(event: string, props?: Record<string, unknown>): void {
  invoke('plugin:analytics|track_event', { event, props: props ?? null }).catch(() => undefined);
}
