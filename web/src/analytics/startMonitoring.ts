// Error reporting and web analytics for a page, started at most once per page
// and only when the user has not turned statistics off; a change of that
// setting takes effect when the page loads again. Usage-analytics events do
// not depend on it (see trackEvent.ts).
//
// Nothing of it runs until a few seconds after the page mounts: the windows
// share one web process, and a client parsed while the program starts would
// hold up the pages that come up with it (the lookup popup, opened with the
// first text, must subscribe before the translator's first answer arrives).

import { serviceAddresses } from '../serviceAddresses';
import { getSettings } from '../settings/store';
import { currentWindowLabel, isDesktopShell } from '../shell';
import { monitoringKeys } from './monitoringKeys';
import { sendPageView } from './webAnalytics';

export interface MonitoringSeams {
  statisticsDisabled(): Promise<boolean>;
  inDesktopShell(): boolean;
  startErrorReporting(): Promise<void>;
  sendPageView(): Promise<void>;
}

const seams: MonitoringSeams = {
  statisticsDisabled: async () => Boolean((await getSettings()).disableCollectingStatistics),
  inDesktopShell: isDesktopShell,
  startErrorReporting: async () => {
    const { startErrorReporting } = await import('./errorReporting');
    startErrorReporting(serviceAddresses.errorReporting, monitoringKeys.errorReportingPublicKey);
  },
  sendPageView: () => sendPageView(serviceAddresses.webAnalytics, monitoringKeys.webAnalyticsMeasurementId, currentWindowLabel()),
};

export const MONITORING_DELAY_MS = 5000;

let started = false;

export async function monitorPage(given: MonitoringSeams): Promise<void> {
  if (started) return;
  started = true;
  await new Promise((resolve) => setTimeout(resolve, MONITORING_DELAY_MS));
  if (await given.statisticsDisabled()) return;
  if (!given.inDesktopShell()) return;
  await given.startErrorReporting();
  await given.sendPageView();
}

export function startMonitoring(): void {
  monitorPage(seams).catch((e: unknown) => console.error('cannot start monitoring', e));
}
