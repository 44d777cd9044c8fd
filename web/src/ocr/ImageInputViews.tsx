// What the translator view shows of its image input: the area around the
// input box that shows " Drop file below " while files are dragged over it,
// with the recognition's status line and the alert; and the upload button of
// the tool row. A drop itself arrives as the shell's event of the window,
// which takes drops of files before the page does.

import { ActionIcon, Box, CloseButton, FileButton, Group, Modal, Overlay, Text, Tooltip } from '@mantine/core';
import { useRef, useState, type DragEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { FILE_SIZE_ALERT, FILE_TYPE_ALERT, ONE_FILE_ALERT } from './imageChecks';
import type { ImageInputHandle } from './useImageInput';

const alertKeys = new Set([ONE_FILE_ALERT, FILE_TYPE_ALERT, FILE_SIZE_ALERT]);

const carriesFiles = (e: DragEvent) => Array.from(e.dataTransfer.types).some((t) => t === 'Files' || t === 'text/uri-list');

export function ImageDropArea({ image, children }: { image: ImageInputHandle; children: ReactNode }) {
  const { t } = useTranslation();
  const [over, setOver] = useState(false);
  // Enter and leave come for every element inside the area.
  const depth = useRef(0);
  const { status, alert } = image.snapshot;
  const dismiss = () => image.input.dismissAlert();

  const onDragEnter = (e: DragEvent) => {
    if (!carriesFiles(e)) return;
    depth.current += 1;
    setOver(true);
  };
  const onDragLeave = (e: DragEvent) => {
    if (!carriesFiles(e)) return;
    depth.current = Math.max(0, depth.current - 1);
    if (depth.current === 0) setOver(false);
  };
  const onDrop = (e: DragEvent) => {
    e.preventDefault();
    depth.current = 0;
    setOver(false);
  };

  return (
    <Box
      pos="relative"
      data-testid="image-drop-area"
      onDragEnter={onDragEnter}
      onDragOver={(e: DragEvent) => carriesFiles(e) && e.preventDefault()}
      onDragLeave={onDragLeave}
      onDrop={onDrop}
    >
      {children}
      {over && (
        <Overlay data-testid="image-drop-caption" center backgroundOpacity={0.35} blur={2} radius="sm">
          <Text fw={600} style={{ whiteSpace: 'pre' }}>
            {t(' Drop file below ')}
          </Text>
        </Overlay>
      )}
      {status && (
        <Text data-testid="ocr-status" size="xs" c="dimmed" mt={4}>
          {t(status)}
        </Text>
      )}
      <Modal opened={alert !== ''} onClose={dismiss} withCloseButton={false} centered>
        <Group justify="space-between" align="flex-start" wrap="nowrap">
          <Text data-testid="image-alert">{alertKeys.has(alert) ? t(alert) : alert}</Text>
          <CloseButton data-testid="image-alert-close" onClick={dismiss} />
        </Group>
      </Modal>
    </Box>
  );
}

export function UploadImageButton({ image }: { image: ImageInputHandle }) {
  const { t } = useTranslation();
  const label = t('Upload an image for OCR translation');
  return (
    <FileButton onChange={(file) => file && void image.input.pickFiles([file])} accept="image/*">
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
  );
}
