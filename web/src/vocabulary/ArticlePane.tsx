// The panel's article side: the type, Big Bang, the article as it is
// written, and once it is done, insertion into the input box and copying.

import { Box, Button, Group, Select, Stack, Text } from '@mantine/core';
import { useEffect, useState, useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from 'sonner';
import { CopyButton } from '../answer/CopyButton';
import { translate } from '../prompts';
import { ArticleText } from './ArticleText';
import { articleTypes } from './articleTypes';
import { ArticleWriter, NO_ARTICLE_TYPE } from './articleWriter';
import { vocabularyService } from './useVocabulary';

export const ARTICLE_TOAST_MS = 3_000;

export function ArticlePane({ onInsert }: { onInsert: (text: string, words: string[]) => void }) {
  const { t } = useTranslation();
  const [writer] = useState(
    () =>
      new ArticleWriter({
        service: vocabularyService,
        translate,
        notify: (message) => toast(message === NO_ARTICLE_TYPE ? t(message) : message, { duration: ARTICLE_TOAST_MS }),
      }),
  );
  useEffect(() => () => writer.cancel(), [writer]);
  const article = useSyncExternalStore(writer.subscribe, writer.getSnapshot);
  const text = article.pieces.join('');

  return (
    <Stack gap="sm">
      <Group gap="xs" wrap="nowrap">
        <Select
          data-testid="vocabulary-article-type"
          placeholder={t('Please select an essay type')}
          data={articleTypes.map((type) => ({ value: type.id, label: t(type.caption) }))}
          value={article.typeId}
          onChange={(id) => writer.chooseType(id)}
          comboboxProps={{ withinPortal: false }}
          style={{ flex: 1 }}
        />
        <Button data-testid="vocabulary-write" onClick={() => void writer.write()}>
          {t('Big Bang')}
        </Button>
      </Group>
      {article.writing && (
        <Text size="sm" c="dimmed" data-testid="vocabulary-writing">
          {t('is writing')} <span className="quolva-sign-writing">✍️</span>
        </Text>
      )}
      <Box mah={360} style={{ overflowY: 'auto' }}>
        <ArticleText pieces={article.pieces} words={article.words} />
      </Box>
      {article.done && text && (
        <Group gap="xs" wrap="nowrap">
          <Button data-testid="vocabulary-insert" size="compact-sm" variant="default" onClick={() => onInsert(text, article.words)}>
            {t('insert to editor')}
          </Button>
          <CopyButton text={text} testId="vocabulary-copy-article" />
        </Group>
      )}
    </Stack>
  );
}
