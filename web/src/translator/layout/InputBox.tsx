// The input box: the editor text in the answer's font size (monospace when
// explaining code); Enter submits unless an input method is composing, Shift+
// Enter makes a new line. A selection inside it becomes the selected word
// (which runs a word lookup); the spoken word or the selected word is marked.
// Under it, while the text differs from the last run's: the token count, the
// key hint and Submit.

import { Button, Group, Text, Textarea } from '@mantine/core';
import { useCallback, useEffect, useRef, type KeyboardEvent, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import type { HighlightRange } from '../../answer/textRenderer';
import type { Settings } from '../../settings/settingKeys';
import type { TranslatorSession, TranslatorSnapshot } from '../translatorSession';
import { EditorHighlights, editorMarks } from './EditorHighlights';
import { useTokenCount } from './useTokenCount';

// The composition of an input method owns its Enter.
const isComposing = (e: KeyboardEvent<HTMLTextAreaElement>) => e.nativeEvent.isComposing || e.keyCode === 229;

// What a finished selection in the box means: the whole text selects no word.
export function selectedWordOf(text: string, start: number, end: number): string {
  if (start === 0 && end === text.length) return '';
  return text.slice(start, end).trim();
}

interface InputBoxProps {
  session: TranslatorSession;
  view: TranslatorSnapshot;
  settings?: Settings;
  editor: RefObject<HTMLTextAreaElement | null>;
  rows?: number;
  autoFocus?: boolean;
  speaking?: HighlightRange;
  // Presses the box's speak button once a new word is selected, when the settings ask for it.
  onWordSelected: (word: string) => void;
}

export function InputBox({ session, view, settings, editor, rows, autoFocus, speaking, onWordSelected }: InputBoxProps) {
  const { t } = useTranslation();
  const text = view.editorText;
  const setTokenCount = useCallback((n: number) => session.setTokenCount(n), [session]);
  const tokens = useTokenCount(text, settings?.apiModel, setTokenCount);
  const explainsCode = view.selectedAction?.mode === 'explain-code';

  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key !== 'Enter' || e.shiftKey || isComposing(e)) return;
    // Ctrl+Shift+Enter inserts the answer; plain Enter submits.
    if (e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    void session.submit();
  };

  const lastWord = useRef(view.selectedWord);
  const readSelection = () => {
    const area = editor.current;
    if (!area) return;
    session.selectWord(selectedWordOf(area.value, area.selectionStart, area.selectionEnd));
  };
  useEffect(() => {
    const word = view.selectedWord;
    if (word && word !== lastWord.current && settings?.readSelectedWordsFromInputElementsText !== false) onWordSelected(word);
    lastWord.current = word;
  }, [view.selectedWord, settings?.readSelectedWordsFromInputElementsText, onWordSelected]);

  const changed = text !== (view.state.text ?? '') && view.selectedAction?.id !== undefined && view.state.action?.id !== undefined;

  return (
    <div className="quolva-input-box">
      <div className="quolva-editor">
        <Textarea
          ref={editor}
          data-testid="translator-editor"
          rows={rows}
          autosize={!rows}
          minRows={3}
          maxRows={12}
          resize="vertical"
          autoFocus={autoFocus}
          spellCheck={false}
          value={text}
          onChange={(e) => session.setEditorText(e.currentTarget.value)}
          onKeyDown={onKeyDown}
          onMouseUp={readSelection}
          onBlur={readSelection}
          styles={{
            input: {
              fontSize: settings?.fontSize,
              fontFamily: explainsCode ? 'var(--mantine-font-family-monospace)' : undefined,
            },
          }}
        />
        <EditorHighlights editor={editor} text={text} marks={editorMarks(text, speaking, view.selectedWord, view.highlightWords)} />
      </div>
      {changed && (
        <Group justify="space-between" gap="xs" mt={6} wrap="nowrap" data-testid="translator-submit-row">
          <Group gap="xs" wrap="nowrap">
            {tokens !== undefined && (
              <Text size="xs" c="dimmed" data-testid="translator-token-count">
                {tokens} tokens
              </Text>
            )}
            <Text size="xs" c="dimmed">
              {t('Press <Enter> to submit, <Shift+Enter> for a new line.')}
            </Text>
          </Group>
          <Button data-testid="translator-submit" size="compact-xs" onClick={() => void session.submit()}>
            {t('Submit')}
          </Button>
        </Group>
      )}
    </div>
  );
}
