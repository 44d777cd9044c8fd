// The answer area: the caption on its top border with a sign of how the run
// went, then the error with Retry, or the answer with the dictionary card
// around it and its buttons (Retry, Speak, Insert, Copy), and the login
// hints after an authentication failure.

import { Anchor, Box, Button, Group, Text } from '@mantine/core';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { CopyButton } from '../../answer/CopyButton';
import { DictionaryCardProvider } from '../../dictionary/DictionaryCardProvider';
import { getLangConfig } from '../../lang';
import type { Settings } from '../../settings/settingKeys';
import { serviceAddresses } from '../../serviceAddresses';
import { SpeakerButton } from '../../speech/SpeakerButton';
import { STOPPED_CAPTION } from '../statusCaptions';
import type { TranslatorSession, TranslatorSnapshot } from '../translatorSession';
import { AnswerBody } from './AnswerBody';
import { insertAnswer } from './insertAnswer';
import { useSpokenRange } from './useSpokenRange';

export const textDirection = (code: string) => (code ? getLangConfig(code).direction : undefined);

export function answerSign(view: Pick<TranslatorSnapshot, 'translating' | 'error' | 'caption'>): string {
  if (view.translating) return '✍️';
  if (view.error) return '😢';
  if (view.caption === STOPPED_CAPTION) return '⏹️';
  return '👍';
}

interface AnswerAreaProps {
  session: TranslatorSession;
  view: TranslatorSnapshot;
  settings?: Settings;
  // The tool row shows its own Retry while there is an answer; the error's then goes without the test id.
  toolRowRetries: boolean;
  onOpenDetails: (word: string) => void;
  // The vocabulary's controls of a dictionary answer: the collection toggle and the auto-collect switch.
  vocabulary?: { toggle: ReactNode; autoCollect: ReactNode };
}

function AuthHints({ provider }: { provider?: string }) {
  const { t } = useTranslation();
  if (provider === 'ChatGPT')
    return (
      <Text size="sm" data-testid="translator-auth-hint">
        {t('Please login to ChatGPT Web')}{' '}
        <Anchor inherit href={serviceAddresses.chatgptLogin} target="_blank">
          {t('Login')}
        </Anchor>
      </Text>
    );
  const tutorial = provider === 'Kimi' ? serviceAddresses.kimiTutorial : provider === 'ChatGLM' ? serviceAddresses.chatglmTutorial : undefined;
  if (!tutorial) return null;
  return (
    <Text size="sm" data-testid="translator-auth-hint">
      {t('Go to the')}{' '}
      <Anchor inherit href={tutorial} target="_blank">
        {t('Tutorial')}
      </Anchor>{' '}
      {t('to get your API Key.')}
    </Text>
  );
}

export function AnswerArea({ session, view, settings, toolRowRetries, onOpenDetails, vocabulary }: AnswerAreaProps) {
  const { t } = useTranslation();
  const provider = view.selectedAction?.provider || settings?.provider;
  const tts = settings?.tts;
  const speechLang = view.targetLang || 'en';
  const spoken = useSpokenRange(view.answer, speechLang);
  const wordTools = view.wordMode ? vocabulary : undefined;
  const faq = settings?.i18n?.includes('zh') ? serviceAddresses.chatgptFaqZh : serviceAddresses.chatgptFaq;

  return (
    <Box className="quolva-answer-area" dir={textDirection(view.sourceLang)}>
      <Group className="quolva-caption" gap={6} wrap="nowrap" c={view.error ? 'red' : 'dimmed'}>
        <Text size="sm" data-testid="translator-caption">
          {view.caption && t(view.caption)}
        </Text>
        <span data-testid="translator-sign" className={view.translating ? 'quolva-sign-writing' : undefined}>
          {answerSign(view)}
        </span>
      </Group>
      {view.error ? (
        <Box>
          <Text data-testid="translator-error" c="red" style={{ whiteSpace: 'pre-wrap' }}>
            {view.error}
          </Text>
          <Button
            data-testid={toolRowRetries ? 'translator-error-retry' : 'translator-retry'}
            size="compact-xs"
            variant="default"
            mt={6}
            onClick={() => session.retry()}
          >
            {t('Retry')}
          </Button>
          {provider === 'ChatGPT' && (
            <Text size="sm" mt={6}>
              {t('Go to the')}{' '}
              <Anchor inherit href={faq} target="_blank">
                {t('FAQ Page')}
              </Anchor>{' '}
              {t('to get the solutions.')}
            </Text>
          )}
        </Box>
      ) : (
        <>
          <DictionaryCardProvider enabled={!view.translating} onOpenDetails={onOpenDetails}>
            <AnswerBody view={view} settings={settings} speaking={spoken.range} firstParagraphExtra={wordTools?.toggle} />
          </DictionaryCardProvider>
          {view.answer && (
            <Group gap={4} mt={8} wrap="nowrap" data-testid="translator-answer-buttons">
              {!view.translating && (
                <Button data-testid="translator-answer-retry" size="compact-xs" variant="default" onClick={() => session.retry()}>
                  {t('Retry')}
                </Button>
              )}
              <SpeakerButton
                testId="translator-answer-speak"
                size="sm"
                text={view.answer}
                lang={speechLang}
                tts={tts}
                tooltip={t('Speak')}
                onWordBoundary={spoken.onWordBoundary}
                onPlaybackEnd={spoken.onPlaybackEnd}
              />
              {wordTools?.autoCollect}
              <Button data-testid="translator-insert" size="compact-xs" variant="default" onClick={() => void insertAnswer(view.answer)}>
                {t('Insert into previous input')} (Ctrl+Shift+Enter)
              </Button>
              <CopyButton text={view.answer} testId="translator-copy-answer" />
            </Group>
          )}
        </>
      )}
      {view.authFailure && <AuthHints provider={provider} />}
    </Box>
  );
}
