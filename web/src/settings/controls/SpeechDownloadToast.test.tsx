// @vitest-environment happy-dom
import { MantineProvider } from '@mantine/core';
import { cleanup, render } from '@testing-library/react';
import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { i18nOptions } from '../../i18n/setup';
import { SpeechDownloadToast } from './SpeechDownloadToast';
import type { TtsDownloadProgress } from './speechDownload';

beforeAll(async () => {
  await i18next.use(initReactI18next).init({ ...i18nOptions, lng: 'en' });
});
afterEach(cleanup);

const progress = (changes: Partial<TtsDownloadProgress>): TtsDownloadProgress => ({
  lang: 'en',
  downloaded: 0,
  total: 0,
  bytesPerSecond: 0,
  phase: 'downloading',
  message: null,
  ...changes,
});

function shown(p: TtsDownloadProgress) {
  const { container } = render(
    <MantineProvider>
      <SpeechDownloadToast progress={p} />
    </MantineProvider>,
  );
  const bar = container.querySelector('[role=progressbar]');
  return { text: container.querySelector('[data-speech-download]')?.textContent ?? '', value: bar?.getAttribute('aria-valuenow'), label: bar?.getAttribute('aria-label') };
}

describe('speech download toast', () => {
  it('shows the share, both sizes and the rate while downloading', () => {
    const s = shown(progress({ lang: 'zh', downloaded: 1536, total: 6144, bytesPerSecond: 512 }));
    expect(s.text).toContain('Downloading MeloTTS Chinese voice');
    expect(s.text).toContain('25%');
    expect(s.text).toContain('1.5 KB / 6.0 KB');
    expect(s.text).toContain('512 B/s');
    expect(s.value).toBe('25');
    expect(s.label).toBe('Download progress for MeloTTS Chinese voice');
  });

  it('without a total shows no share, an empty bar and the downloaded size alone', () => {
    const s = shown(progress({ downloaded: 2048 }));
    expect(s.text).not.toContain('%');
    expect(s.text).not.toContain(' / ');
    expect(s.text).toContain('2.0 KB');
    expect(s.value).toBe('0');
  });

  it('fills the bar and names the installation while extracting', () => {
    const s = shown(progress({ phase: 'extracting', downloaded: 100, total: 100 }));
    expect(s.text).toContain('Installing Kokoro English voice');
    expect(s.text).toContain('Verifying and extracting…');
    expect(s.value).toBe('100');
  });
});
