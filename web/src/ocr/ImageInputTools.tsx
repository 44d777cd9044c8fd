// The image input as the translator view shows it, at the left of the tool
// row inside the input area (the element marked data-translator-input-area,
// positioned, so that an overlay can cover it): the upload button, the
// recognition's status, the caption " Drop file below " over the input area
// while files are dragged over it, and the alert. A drop itself arrives as
// the shell's event of the window, which takes drops of files before the page.

import { ActionIcon, CloseButton, FileButton, Group, Modal, Overlay, Text, Tooltip } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { FILE_SIZE_ALERT, FILE_TYPE_ALERT, ONE_FILE_ALERT } from './imageChecks';
import type { ImageInputServices, RecognisedTextTarget } from './imageInput';
import { useImageInput } from './useImageInput';

const INPUT_AREA = '[data-translator-input-area]';

const alertKeys = new Set([ONE_FILE_ALERT, FILE_TYPE_ALERT, FILE_SIZE_ALERT]);

const carriesFiles = (e: DragEvent) =>
  Array.from(e.dataTransfer?.types ?? []).some((t) => t === 'Files' || t === 'text/uri-list');

// Whether files are being dragged over `area`; enter and leave come for
// every element inside it, so they are counted.
function useFilesOver(area: HTMLElement | null): boolean {
  const [over, setOver] = useState(false);
  useEffect(() => {
    if (!area) return;
    let depth = 0;
    const enter = (e: DragEvent) => {
      if (!carriesFiles(e)) return;
      depth += 1;
      setOver(true);
    };
    const move = (e: DragEvent) => {
      if (carriesFiles(e)) e.preventDefault();
    };
    const leave = (e: DragEvent) => {
      if (!carriesFiles(e)) return;
      depth = Math.max(0, depth - 1);
      if (depth === 0) setOver(false);
    };
    const drop = (e: DragEvent) => {
      e.preventDefault();
      depth = 0;
      setOver(false);
    };
    const handlers = [['dragenter', enter], ['dragover', move], ['dragleave', leave], ['drop', drop]] as const;
    for (const [name, handler] of handlers) area.addEventListener(name, handler);
    return () => {
      for (const [name, handler] of handlers) area.removeEventListener(name, handler);
    };
  }, [area]);
  return over;
}

export interface ImageInputToolsProps {
  seam: RecognisedTextTarget;
  services?: ImageInputServices;
}

export function ImageInputTools({ seam, services }: ImageInputToolsProps) {
  const { t } = useTranslation();
  const { input, snapshot } = useImageInput(seam, services);
  const anchor = useRef<HTMLDivElement>(null);
  const [area, setArea] = useState<HTMLElement | null>(null);
  useEffect(() => setArea(anchor.current?.closest<HTMLElement>(INPUT_AREA) ?? null), []);
  const over = useFilesOver(area);
  const { status, alert } = snapshot;
  const dismiss = () => input.dismissAlert();
  const label = t('Upload an image for OCR translation');

  return (
    <Group ref={anchor} gap={6} wrap="nowrap">
      <FileButton onChange={(file) => file && void input.pickFiles([file])} accept="image/*">
        {(props) => (
          <Tooltip label={label}>
            <ActionIcon {...props} data-testid="upload-image" variant="subtle" aria-label={label}>
              <svg width="18" height="18" viewBox="0 0 24 24" fill="currentColor" aria-hidden>
                <path d="M19 5v14H5V5h14m0-2H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V5a2 2 0 0 0-2-2zm-4.86 8.86-3 3.87L9 13.14 6 17h12l-3.86-5.14z" />
              </svg>
            </ActionIcon>
          </Tooltip>
        )}
      </FileButton>
      {status && (
        <Text data-testid="ocr-status" size="xs" c="dimmed">
          {t(status)}
        </Text>
      )}
      {over && (
        <Overlay data-testid="image-drop-caption" center backgroundOpacity={0.35} blur={2} radius="sm">
          <Text fw={600} style={{ whiteSpace: 'pre' }}>
            {t(' Drop file below ')}
          </Text>
        </Overlay>
      )}
      <Modal opened={alert !== ''} onClose={dismiss} withCloseButton={false} centered>
        <Group justify="space-between" align="flex-start" wrap="nowrap">
          <Text data-testid="image-alert">{alertKeys.has(alert) ? t(alert) : alert}</Text>
          <CloseButton data-testid="image-alert-close" onClick={dismiss} />
        </Group>
      </Modal>
    </Group>
  );
}
