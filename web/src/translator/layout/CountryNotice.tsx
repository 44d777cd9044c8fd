// The notice above the input box when OpenAI's service may refuse the
// user's country: checked whenever the settings panel opens or closes, where
// requests go straight to that service.

import { Alert, Anchor } from '@mantine/core';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SlotText } from '../../i18n/SlotText';
import type { Settings } from '../../settings/settingKeys';
import { serviceAddresses } from '../../serviceAddresses';
import { checkCountry, wantsCountryCheck, type CountryNotice as Notice } from './countryCheck';

function countryName(code: string, language: string): string {
  try {
    return new Intl.DisplayNames([language, 'en'], { type: 'region' }).of(code.toUpperCase()) ?? code;
  } catch {
    return code;
  }
}

export function CountryNotice({ settings, settingsOpen }: { settings?: Settings; settingsOpen: boolean }) {
  const { i18n } = useTranslation();
  const [notice, setNotice] = useState<Notice>();
  const wanted = settings ? wantsCountryCheck(settings) : false;
  useEffect(() => {
    if (!wanted) return setNotice(undefined);
    let live = true;
    void checkCountry().then((n) => live && setNotice(n));
    return () => {
      live = false;
    };
  }, [wanted, settingsOpen]);
  if (!notice) return null;
  const link = <Anchor inherit href={serviceAddresses.openaiSupportedCountries} target="_blank" />;
  return (
    <Alert
      data-testid="translator-country-notice"
      data-kind={notice.kind}
      color="yellow"
      withCloseButton
      onClose={() => setNotice(undefined)}
      mb="sm"
    >
      {notice.kind === 'unsupported' ? (
        <SlotText i18nKey="Country Not Supported" values={{ name: countryName(notice.country, i18n.language) }} slots={[link]} />
      ) : (
        <SlotText i18nKey="Country Not Detected" slots={[link]} />
      )}
    </Alert>
  );
}
