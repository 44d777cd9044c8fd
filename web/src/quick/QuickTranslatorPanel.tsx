// The quick translator's panel: the candidate spans guessed from the screen
// as chips, the active one's translation under them, and the footer with the
// context buttons. It draws no background: its window is transparent.

import { Box, Group, Loader, Text, UnstyledButton } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { AxContext } from '../bindings';
import { MarkdownAnswer } from '../answer/MarkdownAnswer';
import { CloseButton } from '../page/CloseButton';
import { dragWindow } from '../page/dragRegion';
import './quickTranslator.css';
import { useQuickPanel } from './useQuickPanel';

export interface QuickTranslatorPanelProps {
  readContext(wide: boolean): Promise<AxContext>;
  hide(): void;
}

export function QuickTranslatorPanel({ readContext, hide }: QuickTranslatorPanelProps) {
  const { t } = useTranslation();
  const { state, widen, redetect, choose, fontSize } = useQuickPanel(readContext);
  const { context, candidates, active, detecting, message, translating, translation, error, wide } = state;
  const activeCandidate = candidates[active];
  const appName = context?.appName ?? '';
  return (
    <Box className="quolva-quick" data-quick-panel="">
      <Group className="quolva-quick-header" justify="space-between" wrap="nowrap" onMouseDown={dragWindow}>
        <Group gap={6} wrap="nowrap" style={{ minWidth: 0 }}>
          <span className="quolva-quick-dot" />
          <Text className="quolva-quick-title">{t('Quick Translator')}</Text>
          {appName && (
            <Text className="quolva-quick-app" title={appName} truncate>
              · {appName}
            </Text>
          )}
        </Group>
        <CloseButton onClose={hide} />
      </Group>

      <Group className="quolva-quick-candidates" gap={6} data-quick-candidates="">
        {detecting && candidates.length === 0 ? (
          <Group gap={6} data-quick-detecting="">
            <Loader size={12} />
            <Text size="xs">{t('Detecting what you are reading…')}</Text>
          </Group>
        ) : !detecting && message && candidates.length === 0 ? (
          <Text size="xs" data-quick-message="">
            {t(message)}
          </Text>
        ) : (
          candidates.map((candidate, index) => (
            <UnstyledButton
              key={`${index}-${candidate.text}`}
              className="quolva-quick-chip"
              data-active={index === active || undefined}
              title={candidate.reason}
              onClick={() => choose(index)}
            >
              <span className="quolva-quick-chip-type">{candidate.type}</span>
              <span className="quolva-quick-chip-text">{candidate.text}</span>
            </UnstyledButton>
          ))
        )}
      </Group>

      {(candidates.length > 0 || translation || error || translating) && <div className="quolva-quick-divider" />}

      <Box className="quolva-quick-translation" style={{ fontSize }} data-quick-translation="">
        {error && (
          <Text c="red" size="sm" data-quick-error="">
            {error}
          </Text>
        )}
        {translating && !translation ? (
          <Group gap={6}>
            <Loader size={12} />
            <Text size="sm">
              {activeCandidate ? t('Translating “{{text}}”…', { text: activeCandidate.text }) : t('Translating…')}
            </Text>
          </Group>
        ) : (
          translation && (
            <>
              <MarkdownAnswer markdown={translation} />
              {translating && <span className="quolva-quick-caret" />}
            </>
          )
        )}
      </Box>

      <Group className="quolva-quick-footer" justify="space-between" wrap="nowrap">
        <Group gap={4} wrap="nowrap">
          <kbd>esc</kbd>
          <span>{t('close')}</span>
          {context?.truncated && (
            <>
              <span>·</span>
              <span>{t('context truncated')}</span>
            </>
          )}
        </Group>
        <Group gap={4} wrap="nowrap">
          <button type="button" disabled={detecting || wide} onClick={widen} data-quick-widen="">
            {wide ? t('wider context') : t('use wider context')}
          </button>
          <button type="button" disabled={detecting} onClick={redetect} data-quick-redetect="">
            {t('re-detect')}
          </button>
        </Group>
      </Group>
    </Box>
  );
}
