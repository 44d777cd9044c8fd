// The disclaimer that a click on a promotion's link opens: "Agree and
// continue" reports the click and opens the address in the user's browser
// (http and https only); the dialog stays open until "Disagree" or its close.

import { Button, Group, Modal, Stack } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { openExternal } from '../shell';
import type { Promotion } from './promotion';
import { PromotionBody } from './PromotionBody';

export interface OpenDisclaimer {
  promotion: Promotion;
  address: string;
}

export interface DisclaimerDialogProps {
  open?: OpenDisclaimer;
  onClose: () => void;
  track: (name: string, props: Record<string, unknown>) => void;
}

function openAddress(address: string) {
  const protocol = URL.canParse(address) ? new URL(address).protocol : '';
  if (protocol !== 'http:' && protocol !== 'https:') {
    console.error('Failed to open disclaimer link', new Error(`not a web address: ${address}`));
    return;
  }
  openExternal(address).catch((e: unknown) => console.error('Failed to open disclaimer link', e));
}

export function DisclaimerDialog({ open, onClose, track }: DisclaimerDialogProps) {
  const { t } = useTranslation();
  return (
    <Modal opened={Boolean(open)} onClose={onClose} title={t('Disclaimer')} centered data-disclaimer="">
      {open && (
        <Stack data-disclaimer-dialog="">
          <PromotionBody content={open.promotion.disclaimer} />
          <Group justify="flex-end">
            <Button variant="subtle" color="gray" data-disclaimer-disagree="" onClick={onClose}>
              {t('Disagree')}
            </Button>
            <Button
              data-disclaimer-agree=""
              onClick={() => {
                track('promotion_clicked', { id: open.promotion.id });
                openAddress(open.address);
              }}
            >
              {t('Agree and continue')}
            </Button>
          </Group>
        </Stack>
      )}
    </Modal>
  );
}
