// Whether the OpenAI service can be reached from the user's country: the
// trace path of the provider's web service answers lines of key=value, whose
// "loc" is the caller's country. A failed check counts as no country.

import { desktopFetch } from '../../settings/desktopFetch';
import { serviceAddresses } from '../../serviceAddresses';

export const SUPPORTED_COUNTRIES = new Set(
  (
    'AL DZ AD AO AG AR AM AU AT AZ BS BD BB BE BZ BJ BT BO BA BW BR BN BG BF CV CA CL CO KM CG CR CI HR CY CZ DK DJ DM DO EC ' +
    'SV EE FJ FI FR GA GM GE DE GH GR GD GT GN GW GY HT VA HN HU IS IN ID IQ IE IL IT JM JP JO KZ KE KI KW KG LV LB LS LR LI LT ' +
    'LU MG MW MY MV ML MT MH MR MU MX FM MD MC MN ME MA MZ MM NA NR NP NL NZ NI NE NG MK NO OM PK PW PS PA PG PE PH PL PT QA RO ' +
    'RW KN LC VC WS SM ST SN RS SC SL SG SK SI SB ZA KR ES LK SR SE CH TW TZ TH TL TG TO TT TN TR TV UG UA AE GB US UY VN VU ZM'
  ).split(' '),
);

export type CountryNotice = { kind: 'unsupported'; country: string } | { kind: 'undetected' } | undefined;

export function traceCountry(trace: string): string | undefined {
  for (const line of trace.split('\n')) {
    const at = line.indexOf('=');
    if (at > 0 && line.slice(0, at).trim() === 'loc') return line.slice(at + 1).trim() || undefined;
  }
  return undefined;
}

export function noticeFor(country: string | undefined): CountryNotice {
  if (!country) return { kind: 'undetected' };
  return SUPPORTED_COUNTRIES.has(country.toUpperCase()) ? undefined : { kind: 'unsupported', country };
}

export async function checkCountry(): Promise<CountryNotice> {
  let country: string | undefined;
  try {
    const base = serviceAddresses.openaiTrace.replace(/\/+$/, '');
    const response = await desktopFetch(`${base}/cdn-cgi/trace`, { cache: 'no-store' });
    if (response.ok) country = traceCountry(await response.text());
  } catch (e) {
    console.error('the country check failed:', e);
  }
  return noticeFor(country);
}

// The check runs only where requests go straight to OpenAI's own service.
export function wantsCountryCheck(settings: { apiURL?: string; provider?: string }): boolean {
  const official = (settings.apiURL ?? '').replace(/\/+$/, '') === serviceAddresses.openaiApi.replace(/\/+$/, '');
  return official && (settings.provider === 'ChatGPT' || settings.provider === 'OpenAI');
}
