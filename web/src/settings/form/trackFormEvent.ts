// The settings form's own sender of usage-analytics events: it sends only in
// the desktop shell and logs a failed call before dropping it.

import { sendEvent } from '../../analytics/trackEvent';
import { isDesktopShell } from '../../shell';

export function trackFormEvent(name: string, props?: Record<string, unknown>): void {
  if (!isDesktopShell()) return;
  sendEvent(name, props).catch((e: unknown) => console.error(`Failed to track event ${name}`, e));
}
