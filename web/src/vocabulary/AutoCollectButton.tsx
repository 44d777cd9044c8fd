// The switch under a dictionary answer that collects every new word looked up.

import { Button } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { VocabularyCollection } from './vocabularyCollection';

export function AutoCollectButton({ collection, on }: { collection: VocabularyCollection; on: boolean }) {
  const { t } = useTranslation();
  return (
    <Button
      data-testid="vocabulary-auto-collect"
      aria-pressed={on}
      size="compact-xs"
      variant={on ? 'light' : 'default'}
      onClick={() => collection.setAutoCollect(!on)}
    >
      {t('Auto collect')}
    </Button>
  );
}
