// The tools under the input box: on the left the image input (the seam of
// the image recogniser) and the vocabulary tools, on the right, while the box holds text, Stop or
// Retry, Speak, Copy and Clear.

import { ActionIcon, Button, Group, Tooltip } from '@mantine/core';
import type { ReactNode, Ref } from 'react';
import { useTranslation } from 'react-i18next';
import MdClear from 'md-icon:MdClear';
import { CopyButton } from '../../answer/CopyButton';
import type { TtsSettings } from '../../settings/settingKeys';
import { SpeakerButton } from '../../speech/SpeakerButton';
import type { TranslatorSession, TranslatorSnapshot } from '../translatorSession';

interface ToolRowProps {
  session: TranslatorSession;
  view: TranslatorSnapshot;
  tts?: TtsSettings;
  imageInput?: ReactNode;
  vocabularyTools?: ReactNode;
  speakButton: Ref<HTMLButtonElement>;
  onWordBoundary: (index: number) => void;
  onPlaybackEnd: () => void;
  onCleared: () => void;
}

export function ToolRow({ session, view, tts, imageInput, vocabularyTools, speakButton, onWordBoundary, onPlaybackEnd, onCleared }: ToolRowProps) {
  const { t } = useTranslation();
  const text = view.editorText;
  const spoken = view.selectedWord || text;
  const lang = view.sourceLang || 'en';
  return (
    <Group justify="space-between" gap="xs" mt={6} wrap="nowrap" data-testid="translator-tool-row">
      <Group gap={4} wrap="nowrap">
        {imageInput}
        {vocabularyTools}
      </Group>
      {text && (
        <Group gap={4} wrap="nowrap">
          {view.translating && (
            <Button data-testid="translator-stop" size="compact-xs" variant="default" onClick={() => session.stopRun()}>
              {t('Stop')}
            </Button>
          )}
          {!view.translating && view.answer && (
            <Button data-testid="translator-retry" size="compact-xs" variant="default" onClick={() => session.retry()}>
              {t('Retry')}
            </Button>
          )}
          <SpeakerButton
            testId="translator-speak"
            buttonRef={speakButton}
            size="sm"
            text={spoken}
            lang={lang}
            tts={tts}
            tooltip={t('Speak')}
            onWordBoundary={onWordBoundary}
            onPlaybackEnd={onPlaybackEnd}
          />
          <CopyButton text={text} testId="translator-copy-input" />
          <Tooltip label={t('Clear input')}>
            <ActionIcon
              data-testid="translator-clear"
              variant="subtle"
              color="gray"
              size="sm"
              aria-label={t('Clear input')}
              onClick={() => {
                session.clearInput();
                onCleared();
              }}
            >
              <MdClear />
            </ActionIcon>
          </Tooltip>
        </Group>
      )}
    </Group>
  );
}
