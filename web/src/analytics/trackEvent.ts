// Usage-analytics events of the pages, recorded by the native analytics
// plug-in. A failed call is dropped: never retried, never reported again.
// Texts in the properties are redacted first (see redact.ts): messages of
// errors and rejections may quote a request's address or a key.

import { invoke } from '../shell';
import { redactDeep } from './redact';

// The plug-in call itself, for a sender that reports its failures.
export function sendEvent(event: string, props?: Record<string, unknown>): Promise<unknown> {
  return invoke('plugin:analytics|track_event', { event, props: props ? redactDeep(props) : null });
}

export function trackEvent(event: string, props?: Record<string, unknown>): void {
  sendEvent(event, props).catch(() => undefined);
}
