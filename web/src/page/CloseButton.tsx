// The small close button of the undecorated companion windows' headers.

import { ActionIcon, Tooltip } from '@mantine/core';
import { useTranslation } from 'react-i18next';

export function CloseButton({ onClose }: { onClose(): void }) {
  const { t } = useTranslation();
  return (
    <Tooltip label={t('Close')}>
      <ActionIcon variant="subtle" color="gray" size="sm" aria-label={t('Close')} onClick={onClose}>
        ×
      </ActionIcon>
    </Tooltip>
  );
}
