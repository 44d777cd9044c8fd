// The toaster of the settings window and the translator view: toasts at the
// top centre above everything else, and, where asked, the progress of the
// speech-model downloads that the native side reports.

import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { Toaster as ToastLayer, toast } from 'sonner';
import { isDesktopShell, listen } from '../../shell';
import { downloadToastId, downloadVoiceName, type TtsDownloadProgress } from './speechDownload';
import { SpeechDownloadToast } from './SpeechDownloadToast';

const toastStyle = {
  maxWidth: 360,
  padding: '12px 16px',
  borderRadius: 14,
  background: 'rgba(255, 255, 255, 0.92)',
  backdropFilter: 'blur(16px)',
  WebkitBackdropFilter: 'blur(16px)',
  color: '#1a1a1a',
  fontSize: 13,
  lineHeight: 1.4,
  whiteSpace: 'pre-line',
} as const;

function useSpeechDownloadToasts(enabled: boolean) {
  const { t } = useTranslation();
  useEffect(() => {
    if (!enabled || !isDesktopShell()) return;
    let gone = false;
    const stop = listen<TtsDownloadProgress>('tts-download-progress', ({ payload }) => {
      const id = downloadToastId(payload.lang);
      const voice = t(downloadVoiceName(payload.lang));
      if (payload.phase === 'ready') {
        toast.success(t('{{voice}} is ready', { voice }), { id, duration: 1800 });
      } else if (payload.phase === 'error') {
        console.error(payload.message || 'TTS model download failed');
        toast.error(t('Failed to download {{voice}}', { voice }), { id, duration: 5000 });
      } else {
        toast(<SpeechDownloadToast progress={payload} />, { id, duration: Infinity });
      }
    });
    stop
      .then((unlisten) => {
        if (gone) unlisten();
      })
      .catch((e: unknown) => console.error('Failed to listen for TTS download progress:', e));
    return () => {
      gone = true;
      void stop.then((unlisten) => unlisten()).catch(() => undefined);
    };
  }, [enabled, t]);
}

export function Toaster({ speechDownloads = false }: { speechDownloads?: boolean }) {
  useSpeechDownloadToasts(speechDownloads);
  return <ToastLayer position="top-center" offset={16} gap={8} expand style={{ zIndex: 2147483647 }} toastOptions={{ style: toastStyle }} />;
}
