// @vitest-environment happy-dom
import { MantineProvider } from '@mantine/core';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { i18nOptions } from '../../i18n/setup';
import type { TtsSettings } from '../settingKeys';
import { SpeechEditor } from './SpeechEditor';

beforeAll(async () => {
  await i18next.use(initReactI18next).init({ ...i18nOptions, lng: 'en' });
});
afterEach(cleanup);

function edit(value: TtsSettings) {
  const onChange = vi.fn();
  render(
    <MantineProvider>
      <SpeechEditor value={value} onChange={onChange} />
    </MantineProvider>,
  );
  return onChange;
}

describe('speech editor sliders', () => {
  it.for([
    { name: 'rate', value: { rate: 10 }, key: 'ArrowRight', written: { rate: 11 }, ends: ['Slow', 'Fast'] },
    { name: 'rate', value: { rate: 20 }, key: 'ArrowRight', written: { rate: 20 }, ends: ['Slow', 'Fast'] },
    { name: 'volume', value: {}, key: 'ArrowLeft', written: { volume: 99 }, ends: ['Quiet', 'Loud'] },
  ])('moves the $name by a step with $key, keeping the other speech settings', ({ name, value, key, written, ends }) => {
    const kept = { provider: 'LocalTTS', voices: [{ lang: 'en', voice: 'Kokoro English' }] };
    const onChange = edit({ ...kept, ...value } as TtsSettings);
    const slider = screen.getAllByRole('slider').find((s) => s.closest(`[data-field="tts.${name}"]`));
    expect(slider).toBeDefined();
    for (const end of ends) expect(screen.getByText(end)).toBeTruthy();
    fireEvent.keyDown(slider!, { key });
    expect(onChange).toHaveBeenLastCalledWith({ ...kept, ...value, ...written });
  });
});
