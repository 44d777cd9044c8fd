// The promotions of the settings form: the header promotion under the form's
// header (marked as shown once chosen, closable for good when it allows it),
// the API-key promotion under the OpenAI key field (marked as shown, and
// reported as viewed, once the provider is OpenAI), and the disclaimer
// dialog that their links open. The form places the three nodes.

import { Anchor, Box, Notification } from '@mantine/core';
import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { trackFormEvent } from '../settings/form/trackFormEvent';
import { DisclaimerDialog, type OpenDisclaimer } from './DisclaimerDialog';
import type { Promotion } from './promotion';
import { PromotionBody } from './PromotionBody';
import { markNeverDisplay, markShowed, usePromotionFlags } from './promotionFlags';
import { usePromotions, type FixedPromotionIds } from './usePromotions';

export interface SettingsPromotions {
  header: ReactNode;
  apiKey: ReactNode;
  dialog: ReactNode;
  // An API-key promotion exists that has not been shown yet.
  apiKeyUnseen: boolean;
}

function HeaderPromotion({ promotion, onLink }: { promotion: Promotion; onLink: (address: string) => void }) {
  const { neverDisplay } = usePromotionFlags(promotion.id);
  if (neverDisplay) return null;
  return (
    <Notification
      data-header-promotion={promotion.id}
      withCloseButton={Boolean(promotion.can_never_display)}
      onClose={() => markNeverDisplay(promotion.id)}
      fz={12}
      mx={25}
      mt={10}
    >
      <Box fz={12}>
        <PromotionBody content={promotion.promotion} onLink={onLink} />
      </Box>
    </Notification>
  );
}

function ApiKeyPromotion({ promotion, onLink }: { promotion: Promotion; onLink: (address: string) => void }) {
  const { t } = useTranslation();
  return (
    <Box
      data-api-key-promotion={promotion.id}
      fz={12}
      p="xs"
      style={{ borderRadius: 'var(--mantine-radius-md)', border: '1px solid var(--mantine-color-yellow-6)', background: 'var(--mantine-color-yellow-light)' }}
    >
      <PromotionBody content={promotion.promotion} onLink={onLink} />
      {promotion.configuration_doc_link && (
        <Anchor href={promotion.configuration_doc_link} fz={12}>
          {t('How to Use')}
        </Anchor>
      )}
    </Box>
  );
}

export function useSettingsPromotions(fixed: FixedPromotionIds, provider: string | undefined): SettingsPromotions {
  const picked = usePromotions(fixed);
  const [disclaimer, setDisclaimer] = useState<OpenDisclaimer | undefined>();
  const openai = provider === 'OpenAI';
  const apiKeyFlags = usePromotionFlags(picked.apiKey?.id);
  const headerId = picked.header?.id;
  const apiKeyId = picked.apiKey?.id;

  useEffect(() => {
    if (headerId) markShowed(headerId);
  }, [headerId]);

  useEffect(() => {
    if (!apiKeyId || !openai) return;
    markShowed(apiKeyId);
    trackFormEvent('promotion_view', { id: apiKeyId });
  }, [apiKeyId, openai]);

  const linkOf = (promotion: Promotion) => (address: string) => {
    setDisclaimer({ promotion, address });
    trackFormEvent('promotion_disclaimer_view', { id: promotion.id });
  };

  return {
    header: picked.header && <HeaderPromotion promotion={picked.header} onLink={linkOf(picked.header)} />,
    apiKey: picked.apiKey && <ApiKeyPromotion promotion={picked.apiKey} onLink={linkOf(picked.apiKey)} />,
    dialog: <DisclaimerDialog open={disclaimer} onClose={() => setDisclaimer(undefined)} track={trackFormEvent} />,
    apiKeyUnseen: Boolean(picked.apiKey) && !apiKeyFlags.showed,
  };
}
