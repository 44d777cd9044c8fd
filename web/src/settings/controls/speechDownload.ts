// What a speech-model download looks like in a toast: the voice's name, the
// share of the archive received, and sizes in B, KB, MB or GB.

export interface TtsDownloadProgress {
  lang: string;
  downloaded: number;
  total: number;
  bytesPerSecond: number;
  phase: 'downloading' | 'extracting' | 'ready' | 'error';
  message: string | null;
}

export const downloadVoiceName = (lang: string) => (lang === 'zh' ? 'MeloTTS Chinese voice' : 'Kokoro English voice');

export const downloadToastId = (lang: string) => `tts-model-download-${lang}`;

const units = ['B', 'KB', 'MB', 'GB'];

export function formatSize(bytes: number): string {
  if (!Number.isFinite(bytes) || bytes <= 0) return '0 B';
  const power = Math.min(Math.floor(Math.log(bytes) / Math.log(1024)), units.length - 1);
  const scaled = bytes / 1024 ** power;
  const digits = scaled >= 100 || power === 0 ? 0 : 1;
  return `${scaled.toFixed(digits)} ${units[power]}`;
}

// The bar's fill from 0 to 1: full while extracting, empty without a total.
export function downloadShare(p: Pick<TtsDownloadProgress, 'downloaded' | 'total' | 'phase'>): number {
  if (p.phase === 'extracting') return 1;
  if (p.total <= 0) return 0;
  return Math.min(p.downloaded / p.total, 1);
}
