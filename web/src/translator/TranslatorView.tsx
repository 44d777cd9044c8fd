// The translator view that the translator window shows: the language
// selectors, one button per action, the input box, the run's buttons, the
// answer with its caption and error, back and forward, and the footer with
// the settings toggle and the update button. The page hands it new texts
// through the external text and a new `uuid`.

import { Box, Button, Group, NativeSelect, Stack, Text, Textarea } from '@mantine/core';
import { useCallback, useEffect, useRef, type CSSProperties, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { commands } from '../bindings';
import { sourceLanguages, targetLanguages } from '../lang';
import { ImageInputTools } from '../ocr/ImageInputTools';
import { useShowSettings } from '../page/pageState';
import type { Action } from '../prompts';
import type { Settings } from '../settings/settingKeys';
import { useSettings } from '../settings/useSettings';
import { useBackForwardKeys, type Move } from './backForwardKeys';
import { useExternalText } from './externalText';
import { lacksCredentials } from './settingsCredentials';
import { useTranslatorSession } from './useTranslatorSession';

export interface TranslatorViewProps {
  uuid: string;
  // The page's styling engine; the component kit's provider of the page
  // frame already styles the view, so the view needs none of its own.
  engine?: unknown;
  showLogo?: boolean;
  showSettingsIcon?: boolean;
  showSettings?: boolean;
  autoFocus?: boolean;
  defaultShowSettings?: boolean;
  editorRows?: number;
  containerStyle?: CSSProperties;
  // Called with the settings as read just before a save of the settings panel.
  onSettingsSave?: (oldSettings: Settings) => void;
  onSettingsShow?: (open: boolean) => void;
}

const sourceOptions = sourceLanguages.map((l) => ({ value: l.code, label: l.name }));
const targetOptions = targetLanguages.map((l) => ({ value: l.code, label: l.name }));

// The composition of an input method owns its Enter.
const isComposing = (e: KeyboardEvent<HTMLTextAreaElement>) => e.nativeEvent.isComposing || e.keyCode === 229;

function useLatest<T>(value: T) {
  const ref = useRef(value);
  useEffect(() => {
    ref.current = value;
  });
  return ref;
}

export function TranslatorView(props: TranslatorViewProps) {
  const { uuid, showLogo, showSettingsIcon, autoFocus, defaultShowSettings, editorRows, containerStyle } = props;
  const { t } = useTranslation();
  const [session, view] = useTranslatorSession();
  const imageSeam = {
    beginRecognition: () => session.beginRecognition(),
    submitRecognisedText: (text: string) => session.applyRecognisedText(text),
  };
  const { settings } = useSettings();
  const externalText = useExternalText();
  const [settingsOpen, setSettingsOpen] = useShowSettings();
  const editorRef = useRef<HTMLTextAreaElement>(null);
  const latest = useLatest({ externalText, showSettings: props.showSettings, onSettingsShow: props.onSettingsShow });

  useEffect(() => {
    if (settings) void session.setSettings(settings);
  }, [session, settings]);

  // A new uuid means a new text or a new showing of the window: the text is
  // applied again, the input box takes the focus and the settings panel
  // follows the page's wish, so a new text closes an open panel.
  useEffect(() => {
    void session.applyExternalText(latest.current.externalText);
    editorRef.current?.focus();
    setSettingsOpen(latest.current.showSettings ?? false);
  }, [session, uuid, latest, setSettingsOpen]);

  useEffect(() => {
    if (defaultShowSettings && settings && lacksCredentials(settings)) setSettingsOpen(true);
  }, [defaultShowSettings, settings, setSettingsOpen]);

  useEffect(() => {
    latest.current.onSettingsShow?.(settingsOpen);
  }, [settingsOpen, latest]);

  const move = useCallback((m: Move) => (m === 'back' ? session.back() : session.forward()), [session]);
  useBackForwardKeys(move);

  const onEditorKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key !== 'Enter' || e.shiftKey || isComposing(e)) return;
    e.preventDefault();
    void session.submit();
  };

  const actionLabel = (action: Action) => (action.mode ? t(action.name) : action.name);
  const isSelected = (action: Action) => view.selectedAction?.id === action.id;
  const canMove = view.canBack || view.canForward;

  return (
    <Stack data-translator-view="" data-translator-input-area="" pos="relative" gap="sm" p="md" style={containerStyle}>
      <Group gap="xs" wrap="nowrap">
        {showLogo && <Text fw={700}>Quolva Translator</Text>}
        <NativeSelect
          data-testid="translator-source"
          data={sourceOptions}
          value={view.sourceLang}
          onChange={(e) => session.chooseSource(e.currentTarget.value)}
          disabled={view.selectedAction?.mode === 'explain-code'}
        />
        <NativeSelect
          data-testid="translator-target"
          data={targetOptions}
          value={view.targetLang}
          onChange={(e) => session.chooseTarget(e.currentTarget.value)}
          disabled={view.selectedAction?.mode === 'polishing'}
        />
      </Group>
      <Group gap="xs">
        {view.actions.map((action) => (
          <Button
            key={action.id}
            data-testid={`action-button-${action.id}`}
            data-selected={isSelected(action) || undefined}
            className={isSelected(action) ? '__tarvik-activate-action' : undefined}
            variant={isSelected(action) ? 'filled' : 'default'}
            size="xs"
            onClick={() => void session.selectAction(action)}
          >
            {actionLabel(action)}
          </Button>
        ))}
      </Group>
      <Textarea
        ref={editorRef}
        data-testid="translator-editor"
        rows={editorRows}
        autoFocus={autoFocus}
        spellCheck={false}
        value={view.editorText}
        onChange={(e) => session.setEditorText(e.currentTarget.value)}
        onKeyDown={onEditorKeyDown}
        styles={{ input: { fontSize: settings?.fontSize } }}
      />
      <Group gap="xs">
        <ImageInputTools seam={imageSeam} />
        <Button data-testid="translator-submit" size="xs" onClick={() => void session.submit()}>
          {t('Submit')}
        </Button>
        {view.translating && (
          <Button data-testid="translator-stop" size="xs" variant="default" onClick={() => session.stopRun()}>
            {t('Stop')}
          </Button>
        )}
        {!view.translating && (view.answer || view.error) && (
          <Button data-testid="translator-retry" size="xs" variant="default" onClick={() => session.retry()}>
            {t('Retry')}
          </Button>
        )}
      </Group>
      <Box>
        <Text data-testid="translator-caption" size="sm" c={view.error ? 'red' : 'dimmed'}>
          {view.caption && t(view.caption)}
        </Text>
        {view.error && (
          <Text data-testid="translator-error" c="red" style={{ whiteSpace: 'pre-wrap' }}>
            {view.error}
          </Text>
        )}
        <Text
          data-testid="translator-answer"
          data-translating={view.translating || undefined}
          style={{ whiteSpace: 'pre-wrap', fontSize: settings?.fontSize, userSelect: 'text' }}
        >
          {view.answer}
        </Text>
      </Box>
      <Group gap="xs">
        {showSettingsIcon && (
          <Button
            data-testid="translator-settings"
            size="xs"
            variant="subtle"
            title={settingsOpen ? t('Go to Translator') : t('Go to Settings')}
            onClick={() => setSettingsOpen((open) => !open)}
          >
            {settingsOpen ? t('Go back') : t('Go to Settings')}
          </Button>
        )}
        {canMove && (
          <>
            <Button data-testid="translator-back" size="xs" variant="subtle" disabled={!view.canBack} onClick={() => session.back()}>
              {t('Back')}
            </Button>
            <Button
              data-testid="translator-forward"
              size="xs"
              variant="subtle"
              disabled={!view.canForward}
              onClick={() => session.forward()}
            >
              {t('Forward')}
            </Button>
          </>
        )}
        {view.updateResult && (
          <Button
            size="xs"
            variant="subtle"
            title={`${t('A new version is available!')} ${view.updateResult.version}`}
            onClick={() => void commands.showUpdaterWindow().catch((e: unknown) => console.error(e))}
          >
            {t('Update')} v{view.updateResult.version}
          </Button>
        )}
      </Group>
    </Stack>
  );
}
