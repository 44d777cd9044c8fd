// The error-reporting client, loaded from the page's own bundle only when
// monitoring starts (so no page pays for it at start-up, and no script is
// ever fetched from elsewhere). Fetch requests are not traced; page loads
// are, one in ten. Every report, trace and breadcrumb is redacted first: an
// error's message or a breadcrumb's address may hold a key or a query.

import * as Sentry from '@sentry/react';
import { redactDeep } from './redact';

// The service address names the ingest origin and the project number; the
// client's address carries the project's public key as its user part.
export function clientAddress(service: string, publicKey: string): string {
  const url = new URL(service);
  url.username = publicKey;
  return url.href.replace(/\/+$/, '');
}

// The client's own bookkeeping (the project key for the report's header)
// is not part of what the page reports, and stays as it is.
function redactReport<E extends { sdkProcessingMetadata?: unknown }>(event: E): E {
  return { ...redactDeep({ ...event, sdkProcessingMetadata: undefined }), sdkProcessingMetadata: event.sdkProcessingMetadata };
}

export function startErrorReporting(service: string, publicKey: string): void {
  Sentry.init({
    dsn: clientAddress(service, publicKey),
    integrations: [Sentry.browserTracingIntegration({ traceFetch: false })],
    tracesSampleRate: 0.1,
    beforeSend: redactReport,
    beforeSendTransaction: redactReport,
    beforeBreadcrumb: (crumb) => redactDeep(crumb),
  });
}
