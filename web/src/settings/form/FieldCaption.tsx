// A field caption that carries a link to an outside page; the page entry
// opens such links in the user's browser.

import { Anchor } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { serviceAddresses } from '../../serviceAddresses';
import type { FieldLink } from './providerFields';

export function FieldCaption({ link }: { link: FieldLink }) {
  const { t, i18n } = useTranslation();
  const address = link.zhAddress && i18n.language.includes('zh') ? link.zhAddress : link.address;
  return (
    <>
      {t(link.before ?? 'Go to the')}{' '}
      <Anchor fz="inherit" href={serviceAddresses[address]} target="_blank" data-caption-link={address}>
        {t(link.label)}
      </Anchor>
      {link.after && ` ${t(link.after)}`}
    </>
  );
}
