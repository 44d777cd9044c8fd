// @vitest-environment happy-dom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeWav } from '../../tests/support/fakeAudioContext';
import { flush, installFakeSpeech, output, type SynthesisRequest } from '../../tests/support/fakeSpeech';
import { SpeakerButton } from './SpeakerButton';

let requests: SynthesisRequest[];
let answerAll: (duration?: number) => Promise<void>;
let ended: ReturnType<typeof vi.fn<() => void>>;

function show(text: string) {
  return render(
    <MantineProvider>
      <SpeakerButton testId="speaker" text={text} lang="en" onPlaybackEnd={ended} />
    </MantineProvider>,
  );
}
const button = () => screen.getByTestId('speaker');
const state = () => button().getAttribute('data-speaker-state');
const click = async () => {
  fireEvent.click(button());
  await act(flush);
};

beforeEach(() => {
  ({ requests, answerAll } = installFakeSpeech());
  ended = vi.fn<() => void>();
});
afterEach(cleanup);

describe('the speaker control', () => {
  it('waits with a spinner until speech starts, shows waves while speaking and is idle after the end', async () => {
    show('One. Two.');
    expect(state()).toBe('idle');
    await click();
    expect(state()).toBe('waiting');
    expect(button().querySelector('[data-speaker-waves]')).toBeNull();
    await act(answerAll);
    expect(state()).toBe('speaking');
    expect(button().querySelectorAll('[data-speaker-waves] .quolva-speaker-wave')).toHaveLength(3);
    act(() => output().advance(2));
    expect(state()).toBe('idle');
    expect(ended).toHaveBeenCalledOnce();
  });

  it('a click while speaking stops, and the next one starts again from the beginning', async () => {
    show('One. Two. Three. Four.');
    await click();
    await act(async () => {
      requests[0].answer(fakeWav('One.'));
      await flush();
    });
    expect(state()).toBe('speaking');
    await click();
    expect(state()).toBe('idle');
    expect(ended).toHaveBeenCalledOnce();
    await click();
    expect(requests.map((r) => r.text)).toEqual(['One.', 'Two.', 'Three.', 'Four.', 'One.', 'Two.', 'Three.']);
  });

  it('a click while waiting stops too', async () => {
    show('One.');
    await click();
    await click();
    expect(state()).toBe('idle');
    await act(answerAll);
    expect(state()).toBe('idle');
    expect(output().sources).toEqual([]);
    expect(ended).toHaveBeenCalledOnce();
  });

  it('a text with nothing to speak returns to idle at once', async () => {
    show('https://example.com/');
    await click();
    expect(state()).toBe('idle');
    expect(ended).toHaveBeenCalledOnce();
    expect(requests).toEqual([]);
  });

  it('logs a failure and returns to idle', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    show('One.');
    await click();
    await act(async () => {
      requests[0].fail('TTS produced no audio');
      await flush();
    });
    expect(state()).toBe('idle');
    expect(ended).toHaveBeenCalledOnce();
    expect(errors).toHaveBeenCalledWith('TTS error:', new Error('TTS produced no audio'));
    errors.mockRestore();
  });

  it('stops its speech when it leaves the page', async () => {
    const view = show('One. Two.');
    await click();
    await act(answerAll);
    view.unmount();
    expect(output().gains[0].ramps).toHaveLength(1);
  });
});
