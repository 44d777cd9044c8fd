// The closable vocabulary panel over the translator view, as the review of
// collected words or as the article writer. Its opening is a screen view of
// the usage analytics.

import { Modal } from '@mantine/core';
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { trackEvent } from '../analytics/trackEvent';
import { ArticlePane } from './ArticlePane';
import { ReviewPane } from './ReviewPane';
import type { VocabularyCollection, VocabularyPanelState } from './vocabularyCollection';

interface VocabularyPanelProps {
  panel: VocabularyPanelState;
  collection: VocabularyCollection;
  onInsertArticle: (text: string, words: string[]) => void;
}

export function VocabularyPanel({ panel, collection, onInsertArticle }: VocabularyPanelProps) {
  const { t } = useTranslation();
  const opened = panel !== 'hide';
  useEffect(() => {
    if (opened) trackEvent('screen_view', { name: 'Vocabulary' });
  }, [opened]);

  return (
    <Modal
      opened={opened}
      onClose={() => collection.openPanel('hide')}
      title={<span data-testid="vocabulary-panel-title">{t(panel === 'article' ? 'generate article' : 'vocabulary')}</span>}
      size="lg"
      centered
      closeButtonProps={{ 'aria-label': 'close', 'data-testid': 'vocabulary-panel-close' } as Record<string, string>}
    >
      <div data-testid="vocabulary-panel" data-panel={panel}>
        {panel === 'article' && (
          <ArticlePane
            onInsert={(text, words) => {
              onInsertArticle(text, words);
              collection.openPanel('hide');
            }}
          />
        )}
        {panel === 'vocabulary' && <ReviewPane collection={collection} />}
      </div>
    </Modal>
  );
}
