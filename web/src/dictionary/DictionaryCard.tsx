// The dictionary card itself: the word, its phonetic spelling, a speak
// button, then by status a spinner, up to two meanings or a short notice,
// "Open full definition" and the link to the entry's source.

import { Box, Button, Group, Loader, Paper, Stack, Text } from '@mantine/core';
import { forwardRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useSettings } from '../settings/useSettings';
import { SpeakerButton } from '../speech/SpeakerButton';
import type { DictionaryEntry } from './dictionaryLookup';

export type CardStatus = 'idle' | 'loading' | 'ready' | 'empty' | 'error';

interface DictionaryCardProps {
  word: string;
  entry?: DictionaryEntry | null;
  status: CardStatus;
  style: React.CSSProperties;
  onOpenDetails: () => void;
  onPointerEnter: () => void;
  onPointerLeave: () => void;
}

export const DictionaryCard = forwardRef<HTMLDivElement, DictionaryCardProps>(function DictionaryCard(
  { word, entry, status, style, onOpenDetails, onPointerEnter, onPointerLeave },
  ref,
) {
  const { t } = useTranslation();
  const { settings } = useSettings();
  const tts = settings?.tts;
  const shown = entry?.word ?? word;
  return (
    <Paper
      ref={ref}
      role="dialog"
      aria-label={t('Definition of {{word}}', { word: shown })}
      data-testid="dictionary-card"
      data-status={status}
      shadow="md"
      radius="md"
      p="sm"
      withBorder
      style={style}
      onMouseEnter={onPointerEnter}
      onMouseLeave={onPointerLeave}
    >
      <Stack gap={6}>
        <Group gap={6} wrap="nowrap">
          <Text fw={700}>{shown}</Text>
          {entry?.phonetic && (
            <Text c="dimmed" size="sm">
              {entry.phonetic}
            </Text>
          )}
          <SpeakerButton
            text={shown}
            lang="en"
            tts={tts}
            tooltip={t('Speak')}
          />
        </Group>
        {status === 'loading' && <Loader size="sm" />}
        {status === 'ready' &&
          entry?.meanings.map((m, i) => (
            <Box key={i} data-testid="dictionary-meaning">
              {m.partOfSpeech && (
                <Text size="xs" c="dimmed" fs="italic">
                  {m.partOfSpeech}
                </Text>
              )}
              <Text size="sm">{m.definition}</Text>
              {m.example && (
                <Text size="sm" c="dimmed">
                  {m.example}
                </Text>
              )}
            </Box>
          ))}
        {status === 'empty' && <Text size="sm">{t('No concise definition found')}</Text>}
        {status === 'error' && <Text size="sm">{t('Preview unavailable')}</Text>}
        <Group justify="space-between" gap={6}>
          <Button size="compact-xs" variant="light" onClick={onOpenDetails}>
            {t('Open full definition')}
          </Button>
          {entry?.sourceUrl && (
            <Text size="xs" component="a" href={entry.sourceUrl} target="_blank" rel="noopener noreferrer">
              {t('Source: Wiktionary')}
            </Text>
          )}
        </Group>
      </Stack>
    </Paper>
  );
});
