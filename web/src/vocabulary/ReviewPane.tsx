// The panel's review side: ten words drawn at random (all of them when
// there are no more), drawn again with the dice; a picked word shows its
// description, how often it was reviewed and when it was collected, with a
// speak button in its own language and its collection toggle.

import { ActionIcon, Box, Button, Group, Stack, Text, Tooltip } from '@mantine/core';
import { useCallback, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import MdCasino from 'md-icon:MdCasino';
import { createdAtText } from '../actions/createdAt';
import type { VocabularyRecord } from '../db';
import { detectLanguage } from '../lang';
import { useSettings } from '../settings/useSettings';
import { SpeakerButton } from '../speech/SpeakerButton';
import { CollectionToggle } from './CollectionToggle';
import { REVIEW_PAGE_SIZE } from './collectionRules';
import { vocabularyService } from './useVocabulary';
import type { VocabularyCollection } from './vocabularyCollection';

function WordCard({ item, collection }: { item: VocabularyRecord; collection: VocabularyCollection }) {
  const { t } = useTranslation();
  const { settings } = useSettings();
  const tts = settings?.tts;
  const [lang, setLang] = useState('en');
  const [collected, setCollected] = useState(true);

  useEffect(() => {
    let current = true;
    setLang('en');
    detectLanguage(item.word)
      .then((code) => current && setLang(code))
      .catch((e: unknown) => console.error('detecting the language of the word failed:', e));
    return () => {
      current = false;
    };
  }, [item.word]);

  const toggle = async () => {
    const done = collected ? await collection.removeListed(item.word) : await collection.addListed(item);
    if (done) setCollected(!collected);
  };

  return (
    <Box data-testid="vocabulary-word-card">
      <Group gap={4} wrap="nowrap">
        <Text fw={700} data-testid="vocabulary-word">
          {item.word}
        </Text>
        <SpeakerButton
          testId="vocabulary-word-speak"
          size="sm"
          text={item.word}
          lang={lang}
          tts={tts}
          tooltip={t('Speak')}
        />
        <CollectionToggle collected={collected} testId="vocabulary-word-toggle" onToggle={() => void toggle()} />
      </Group>
      <Box data-testid="vocabulary-word-description">
        {item.description.split('\n').map((line, i) => (
          <Text key={i} size="sm">
            {line}
          </Text>
        ))}
      </Box>
      <Text size="xs" c="dimmed" mt={6} data-testid="vocabulary-word-review-count">
        [{t('review count')}] {item.reviewCount}
      </Text>
      <Text size="xs" c="dimmed" data-testid="vocabulary-word-last-review">
        [{t('last review')}] {createdAtText(item.updatedAt)}
      </Text>
    </Box>
  );
}

export function ReviewPane({ collection }: { collection: VocabularyCollection }) {
  const { t } = useTranslation();
  const [items, setItems] = useState<VocabularyRecord[]>();
  const [picked, setPicked] = useState<VocabularyRecord>();

  const draw = useCallback(async () => {
    try {
      setItems(await (await vocabularyService()).listRandomItems(REVIEW_PAGE_SIZE));
    } catch (e) {
      console.error('listing words to review failed:', e);
    }
  }, []);
  useEffect(() => void draw(), [draw]);

  return (
    <Stack gap="sm">
      <Group gap={6} data-testid="vocabulary-review-words">
        {items?.length === 0 && <Text c="dimmed">{t('no words')}</Text>}
        {items?.map((item) => (
          <Button
            key={item.word}
            size="compact-sm"
            variant={picked?.word === item.word ? 'light' : 'default'}
            data-testid="vocabulary-review-word"
            onClick={() => setPicked(item)}
          >
            {item.word}
          </Button>
        ))}
        <Tooltip label={t('Random Change')}>
          <ActionIcon variant="subtle" color="gray" aria-label={t('Random Change')} data-testid="vocabulary-dice" onClick={() => void draw()}>
            <MdCasino />
          </ActionIcon>
        </Tooltip>
      </Group>
      {picked && <WordCard key={picked.word} item={picked} collection={collection} />}
    </Stack>
  );
}
