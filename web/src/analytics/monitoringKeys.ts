// The error-reporting project's public key and the web-analytics measurement
// id, compiled in from app/endpoints.json when the front end is built (see
// vite.config.ts); both are published by every page that uses the services.

declare const __MONITORING_KEYS__: { errorReportingPublicKey: string; webAnalyticsMeasurementId: string };

export const monitoringKeys = __MONITORING_KEYS__;
