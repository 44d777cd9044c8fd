// The header's donation button and the dialog it opens with the two payment
// codes.

import { Button, Image, Modal, Stack, Text } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { trackEvent } from '../../analytics/trackEvent';
import donateA from '../../assets/donate-a.png';
import donateB from '../../assets/donate-b.png';

export function Donation() {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const title = `❤️  ${t('Buy me a coffee')}`;
  return (
    <>
      <Button
        size="compact-sm"
        variant="default"
        data-donation-button=""
        style={{ whiteSpace: 'pre' }}
        onClick={() => {
          trackEvent('buy_me_a_coffee_clicked');
          setOpen(true);
        }}
      >
        {title}
      </Button>
      <Modal
        opened={open}
        onClose={() => setOpen(false)}
        centered
        title={title}
        styles={{ title: { width: '100%', textAlign: 'center', whiteSpace: 'pre' } }}
      >
        <Stack align="center" gap="md" data-donation-dialog="">
          <Text>{t('If you find this tool helpful, you can buy me a cup of coffee.')}</Text>
          <Image src={donateA} w={330} alt="donate-a" />
          <Image src={donateB} w={330} alt="donate-b" />
        </Stack>
      </Modal>
    </>
  );
}
