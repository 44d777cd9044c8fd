// Page-wide hooks: promise rejections that nothing handles and uncaught script
// errors reach usage analytics; the page goes on running.

import { trackEvent } from './trackEvent';

// The reason's message, else the reason itself, else the event, as text.
export function rejectionMessage(e: { reason?: unknown }): string {
  const reason = e.reason;
  if (typeof reason === 'object' && reason !== null && 'message' in reason) return String(reason.message);
  if (reason !== undefined && reason !== null) return String(reason);
  return String(e);
}

export function installErrorHooks(): void {
  window.addEventListener('unhandledrejection', (e) => trackEvent('promise_rejected', { message: rejectionMessage(e) }));
  window.addEventListener('error', (e) => trackEvent('js_error', { message: e.message }));
}
