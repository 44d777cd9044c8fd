// The lookup popup's panel: a drag-region header with the logo and a close
// button, the mirrored result in Markdown with a caret while it streams, the
// error under it once the run has ended, and, in the desktop shell, thin
// strips along the edges for resizing the undecorated window.

import { Box, Group, Loader, Text, useComputedColorScheme } from '@mantine/core';
import { type CSSProperties, useRef } from 'react';
import appIcon from '../../../app/icons/32x32.png';
import { MarkdownAnswer } from '../answer/MarkdownAnswer';
import { CloseButton } from '../page/CloseButton';
import { dragWindow } from '../page/dragRegion';
import { useSettings } from '../settings/useSettings';
import { currentWindow, isDesktopShell, type ResizeDirection } from '../shell';
import './inlineLookup.css';
import { usePopupSizing } from './usePopupSizing';

export interface InlineLookupPanelProps {
  text: string;
  loading: boolean;
  error: string;
  onClose(): void;
}

const STRIP = 4;
const strips: { direction: ResizeDirection; style: CSSProperties }[] = [
  { direction: 'North', style: { top: 0, left: STRIP, right: STRIP, height: STRIP, cursor: 'n-resize' } },
  { direction: 'South', style: { bottom: 0, left: STRIP, right: STRIP, height: STRIP, cursor: 's-resize' } },
  { direction: 'East', style: { right: 0, top: STRIP, bottom: STRIP, width: STRIP, cursor: 'e-resize' } },
  { direction: 'West', style: { left: 0, top: STRIP, bottom: STRIP, width: STRIP, cursor: 'w-resize' } },
];

function ResizeStrips() {
  return strips.map(({ direction, style }) => (
    <div
      key={direction}
      data-resize-strip={direction}
      style={{ position: 'fixed', zIndex: 10, ...style }}
      onMouseDown={() => void currentWindow().startResizeDragging(direction).catch(() => undefined)}
    />
  ));
}

export function InlineLookupPanel({ text, loading, error, onClose }: InlineLookupPanelProps) {
  const { settings } = useSettings();
  const dark = useComputedColorScheme('light') === 'dark';
  const panel = useRef<HTMLDivElement>(null);
  usePopupSizing(panel);
  return (
    <Box
      ref={panel}
      className="quolva-inline-lookup"
      data-inline-lookup=""
      style={{ width: 'max-content', minWidth: 180, maxWidth: 500, background: 'var(--mantine-color-body)' }}
    >
      <Group
        justify="space-between"
        wrap="nowrap"
        data-lookup-header=""
        onMouseDown={dragWindow}
        style={{ padding: '6px 12px 4px', borderBottom: '0.5px solid var(--mantine-color-default-border)' }}
      >
        <Group gap={6} wrap="nowrap" className="quolva-logo">
          <img src={appIcon} width={16} height={16} alt="" draggable={false} />
          <Text fw={700} size="sm">
            Quolva Translator
          </Text>
        </Group>
        <CloseButton onClose={onClose} />
      </Group>
      <Box
        data-lookup-result=""
        style={{
          padding: '14px 16px',
          maxHeight: 340,
          overflowY: 'auto',
          fontSize: settings?.fontSize,
          lineHeight: 1.6,
          userSelect: 'text',
          color: dark ? 'var(--mantine-color-dimmed)' : 'var(--mantine-color-text)',
        }}
      >
        {loading && !text ? (
          <Group justify="center" data-lookup-spinner="">
            <Loader size={20} />
          </Group>
        ) : (
          <>
            {text && (
              <div data-lookup-text="">
                <MarkdownAnswer markdown={text} />
              </div>
            )}
            {loading && <span className="quolva-lookup-caret" data-lookup-caret="" />}
            {!loading && error && (
              <div
                data-lookup-error=""
                style={{ color: dark ? '#fca5a5' : '#dc2626', fontSize: 13, overflowWrap: 'anywhere' }}
              >
                {error}
              </div>
            )}
          </>
        )}
      </Box>
      {isDesktopShell() && <ResizeStrips />}
    </Box>
  );
}
