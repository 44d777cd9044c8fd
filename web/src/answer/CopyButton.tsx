// The copy button: copies its text as plain text and says so in a toast.

import { ActionIcon, Tooltip } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import MdContentCopy from 'md-icon:MdContentCopy';
import { toast } from 'sonner';
import { copyText } from './copyText';

export const COPY_TOAST_MS = 3_000;

export async function copyWithToast(text: string, caption: string): Promise<void> {
  try {
    await copyText(text);
    toast(caption, { icon: '👏', duration: COPY_TOAST_MS });
  } catch (e) {
    console.error('copying failed:', e);
  }
}

export function CopyButton({ text, testId, size = 'sm' }: { text: string; testId?: string; size?: string | number }) {
  const { t } = useTranslation();
  return (
    <Tooltip label={t('Copy to clipboard')}>
      <ActionIcon
        variant="subtle"
        color="gray"
        size={size}
        aria-label={t('Copy to clipboard')}
        data-testid={testId}
        onClick={() => void copyWithToast(text, t('Copy to clipboard'))}
      >
        <MdContentCopy />
      </ActionIcon>
    </Tooltip>
  );
}
