// The translator view that the translator window shows: the header with the
// language selectors and the action buttons, the country notice, the input
// box with its tools, the answer area, the footer and the vocabulary panel. The page hands it new
// texts through the external text and a new `uuid`; the session (see
// translatorSession.ts) holds the state and runs the translations.
//
// Image input is a seam: the `imageInput` property renders the image
// recogniser's controls at the left of the tool row, inside the input area
// (an element with `data-translator-input-area` and `position: relative`, so
// an overlay with `position: absolute; inset: 0` covers it), and hands its
// results to the view through the `ImageInputSeam` it is given.

import { Box } from '@mantine/core';
import { lazy, Suspense, useCallback, useEffect, useRef, type CSSProperties, type ReactNode } from 'react';
import { useShowSettings } from '../page/pageState';
import { useTranslatorPromotionDot } from '../promotions/useTranslatorPromotionDot';
import type { Settings } from '../settings/settingKeys';
import { useSettings } from '../settings/useSettings';
import { AutoCollectButton } from '../vocabulary/AutoCollectButton';
import { CollectionToggle } from '../vocabulary/CollectionToggle';
import { useVocabulary } from '../vocabulary/useVocabulary';
import { VocabularyPanel } from '../vocabulary/VocabularyPanel';
import { VocabularyTools } from '../vocabulary/VocabularyTools';
import { useBackForwardKeys, type Move } from './backForwardKeys';
import { useExternalText } from './externalText';
import { AnswerArea, textDirection } from './layout/AnswerArea';
import { CountryNotice } from './layout/CountryNotice';
import { InputBox } from './layout/InputBox';
import { insertAnswer, isInsertChord } from './layout/insertAnswer';
import { ToolRow } from './layout/ToolRow';
import { TranslatorFooter } from './layout/TranslatorFooter';
import { TranslatorHeader } from './layout/TranslatorHeader';
import { useScrollShadows } from './layout/useScrollShadows';
import { useSpokenRange } from './layout/useSpokenRange';
import { lacksCredentials } from './settingsCredentials';
import { useTranslatorSession } from './useTranslatorSession';
import './layout/translatorLayout.css';

// The settings panel is a chunk of its own: a window whose settings are
// complete starts without parsing the form.
const SettingsForm = lazy(() => import('../settings/form/SettingsForm').then((m) => ({ default: m.SettingsForm })));

// What the image recogniser may do to the view.
export interface ImageInputSeam {
  // A recognition begins: the state's text is emptied, so nothing is translated meanwhile.
  beginRecognition(): void;
  // The recognised text is shown in the box and translated with the selected
  // action; with no action selected it is dropped.
  submitRecognisedText(text: string): Promise<void>;
}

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
  imageInput?: (seam: ImageInputSeam) => ReactNode;
}

function useLatest<T>(value: T) {
  const ref = useRef(value);
  useEffect(() => {
    ref.current = value;
  });
  return ref;
}

export function TranslatorView(props: TranslatorViewProps) {
  const { uuid, showLogo, showSettingsIcon, autoFocus, defaultShowSettings, editorRows, containerStyle, imageInput } = props;
  const [session, view] = useTranslatorSession();
  const [collection, vocabulary] = useVocabulary(session);
  const { settings } = useSettings();
  const externalText = useExternalText();
  const [settingsOpen, setSettingsOpen] = useShowSettings();
  const promotions = useTranslatorPromotionDot(settingsOpen);
  const editorRef = useRef<HTMLTextAreaElement>(null);
  const speakButton = useRef<HTMLButtonElement>(null);
  const root = useRef<HTMLDivElement>(null);
  const main = useRef<HTMLDivElement>(null);
  const latest = useLatest({ externalText, showSettings: props.showSettings, onSettingsShow: props.onSettingsShow, view });
  const focusEditor = useCallback(() => editorRef.current?.focus(), []);

  useEffect(() => {
    if (settings) void session.setSettings(settings);
  }, [session, settings]);

  // A new uuid means a new text or a new showing of the window: the text is
  // applied again, the input box takes the focus and the settings panel
  // follows the page's wish, so a new text closes an open panel.
  useEffect(() => {
    void session.applyExternalText(latest.current.externalText);
    focusEditor();
    setSettingsOpen(latest.current.showSettings ?? false);
  }, [session, uuid, latest, setSettingsOpen, focusEditor]);

  useEffect(() => {
    if (defaultShowSettings && settings && lacksCredentials(settings)) setSettingsOpen(true);
  }, [defaultShowSettings, settings, setSettingsOpen]);

  useEffect(() => {
    latest.current.onSettingsShow?.(settingsOpen);
    if (!settingsOpen) {
      focusEditor();
      return;
    }
    // The hidden view keeps no focus: keys would edit a box nobody sees.
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && main.current?.contains(focused)) focused.blur();
  }, [settingsOpen, latest, focusEditor]);

  useEffect(() => {
    window.addEventListener('focus', focusEditor);
    return () => window.removeEventListener('focus', focusEditor);
  }, [focusEditor]);

  const move = useCallback((m: Move) => (m === 'back' ? session.back() : session.forward()), [session]);
  useBackForwardKeys(move);

  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (!isInsertChord(e)) return;
      const { answer } = latest.current.view;
      if (!answer) return;
      e.preventDefault();
      void insertAnswer(answer);
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [latest]);

  // The word spoken from the input box: the selected word, else the whole text.
  const spokenFromBox = view.selectedWord || view.editorText;
  const selectedAt = view.selectedWord ? view.editorText.indexOf(view.selectedWord) : 0;
  const boxSpeech = useSpokenRange(spokenFromBox, view.sourceLang || 'en', Math.max(0, selectedAt));

  const openDetails = useCallback(
    (word: string) => {
      setSettingsOpen(false);
      void session.openDetails(word).then(focusEditor);
    },
    [session, setSettingsOpen, focusEditor],
  );

  const seam: ImageInputSeam = {
    beginRecognition: () => session.beginRecognition(),
    submitRecognisedText: (text) => session.applyRecognisedText(text),
  };

  useScrollShadows(root, view);
  const showsAnswer = Boolean(view.state.text) && view.selectedAction?.id === view.state.action?.id;
  const blur = settings?.enableBackgroundBlur;

  return (
    <div
      ref={root}
      data-translator-view=""
      className={blur ? 'quolva-translator quolva-translator-blur' : 'quolva-translator'}
      style={{ fontSize: settings?.uiFontSize, ...containerStyle }}
    >
      <div ref={main} className="quolva-translator-main" hidden={settingsOpen}>
        <TranslatorHeader session={session} view={view} showLogo={showLogo} top={containerStyle?.paddingTop} onSwapped={focusEditor} />
        <div className="quolva-translator-content">
          <Box className="quolva-input-area" data-translator-input-area="" dir={textDirection(view.sourceLang)}>
            <CountryNotice settings={settings} settingsOpen={settingsOpen} />
            <InputBox
              session={session}
              view={view}
              settings={settings}
              editor={editorRef}
              rows={editorRows}
              autoFocus={autoFocus}
              speaking={boxSpeech.range}
              onWordSelected={() => speakButton.current?.click()}
            />
            <ToolRow
              session={session}
              view={view}
              tts={settings?.tts}
              imageInput={imageInput?.(seam)}
              vocabularyTools={<VocabularyTools session={session} open={view.vocabularyTools} collection={collection} vocabulary={vocabulary} />}
              speakButton={speakButton}
              onWordBoundary={boxSpeech.onWordBoundary}
              onPlaybackEnd={boxSpeech.onPlaybackEnd}
              onCleared={focusEditor}
            />
          </Box>
          {showsAnswer && (
            <AnswerArea
              session={session}
              view={view}
              settings={settings}
              toolRowRetries={!view.translating && Boolean(view.answer) && Boolean(view.editorText)}
              onOpenDetails={openDetails}
              vocabulary={{
                toggle: (
                  <CollectionToggle
                    collected={vocabulary.collected}
                    testId="vocabulary-toggle"
                    onToggle={() => void collection.toggle(view.editorText, view.answer)}
                  />
                ),
                autoCollect: <AutoCollectButton collection={collection} on={vocabulary.autoCollect} />,
              }}
            />
          )}
        </div>
      </div>
      <VocabularyPanel panel={vocabulary.panel} collection={collection} onInsertArticle={(text, words) => void session.insertArticle(text, words)} />
      {settingsOpen && (
        <div className="quolva-translator-settings" data-translator-settings="">
          <Suspense fallback={null}>
            <SettingsForm
              onSave={props.onSettingsSave}
              openaiAPIKeyPromotionID={promotions.ids.apiKey}
              headerPromotionID={promotions.ids.header}
            />
          </Suspense>
        </div>
      )}
      {showSettingsIcon && (
        <TranslatorFooter
          session={session}
          view={view}
          settings={settings}
          settingsOpen={settingsOpen}
          promotionDot={promotions.dot}
          onToggleSettings={() => setSettingsOpen((open) => !open)}
        />
      )}
    </div>
  );
}
