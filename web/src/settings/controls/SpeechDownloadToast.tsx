// The toast of a running speech-model download: what is happening, a bar of
// the share received, and the sizes with the rate.

import { Group, Progress, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { downloadShare, downloadVoiceName, formatSize, type TtsDownloadProgress } from './speechDownload';

export function SpeechDownloadToast({ progress }: { progress: TtsDownloadProgress }) {
  const { t } = useTranslation();
  const voice = t(downloadVoiceName(progress.lang));
  const extracting = progress.phase === 'extracting';
  const share = downloadShare(progress);
  return (
    <div style={{ width: 300 }} data-speech-download={progress.lang}>
      <Group justify="space-between" wrap="nowrap" fw={600}>
        <span>{t(extracting ? 'Installing {{voice}}' : 'Downloading {{voice}}', { voice })}</span>
        {progress.total > 0 && <span>{Math.round(share * 100)}%</span>}
      </Group>
      <Progress
        mt={10}
        h={6}
        radius="xl"
        value={share * 100}
        aria-label={t('Download progress for {{voice}}', { voice })}
        transitionDuration={180}
        styles={{ root: { background: 'rgba(127, 127, 127, 0.2)' }, section: { background: '#34383d', transitionTimingFunction: 'ease-out' } }}
      />
      <Group justify="space-between" wrap="nowrap" mt={7} fz={11} style={{ opacity: 0.72 }}>
        <Text span fz={11}>
          {formatSize(progress.downloaded)}
          {progress.total > 0 && ` / ${formatSize(progress.total)}`}
        </Text>
        <Text span fz={11}>
          {extracting ? t('Verifying and extracting…') : `${formatSize(progress.bytesPerSecond)}/s`}
        </Text>
      </Group>
    </div>
  );
}
