// The speaker control of every "Speak" and play button: idle (the speaker),
// waiting (a spinner, from the click until speech starts, which covers a
// model download) and speaking (the speaker with moving waves); a click while
// waiting or speaking stops it.

import { ActionIcon, Loader, Tooltip } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import MdVolumeUp from 'md-icon:MdVolumeUp';
import type { TtsSettings } from '../settings/settingKeys';
import { speak, voiceFor } from './speak';
import { SpeakingIcon } from './SpeakerIcon';

export interface SpeakerButtonProps {
  text: string;
  lang: string;
  // The user's speech settings: the provider, the language's voice, the rate
  // and the volume come from them unless given one by one.
  tts?: TtsSettings;
  provider?: TtsSettings['provider'];
  voice?: string;
  rate?: number;
  volume?: number;
  onWordBoundary?: (wordIndex: number) => void;
  onPlaybackEnd?: () => void;
  size?: number | string;
  label?: string;
  tooltip?: string;
  testId?: string;
  // The button element, for a view that presses it on the user's behalf.
  buttonRef?: React.Ref<HTMLButtonElement>;
}

type SpeakerState = 'idle' | 'waiting' | 'speaking';

export function SpeakerButton(props: SpeakerButtonProps) {
  const { text, lang, tts, size = '1em', label, tooltip, testId, buttonRef } = props;
  const provider = props.provider ?? tts?.provider ?? 'LocalTTS';
  const voice = props.voice ?? voiceFor(tts, lang);
  const rate = props.rate ?? tts?.rate;
  const volume = props.volume ?? tts?.volume;
  const [state, setState] = useState<SpeakerState>('idle');
  const controller = useRef<AbortController | undefined>(undefined);
  const latest = useRef(props);
  useEffect(() => {
    latest.current = props;
  });

  useEffect(() => () => controller.current?.abort(), []);

  const ended = (own: AbortController) => {
    if (controller.current !== own) return;
    controller.current = undefined;
    setState('idle');
    latest.current.onPlaybackEnd?.();
  };

  const onClick = () => {
    if (controller.current) {
      const running = controller.current;
      running.abort();
      ended(running);
      return;
    }
    if (!text) return;
    console.debug('speak', { provider, lang, voice });
    const own = new AbortController();
    controller.current = own;
    setState('waiting');
    speak({
      provider,
      text,
      lang,
      voice,
      rate,
      volume,
      signal: own.signal,
      onStartSpeaking: () => controller.current === own && setState('speaking'),
      onWordBoundary: (i) => controller.current === own && latest.current.onWordBoundary?.(i),
      onFinish: () => ended(own),
    }).catch((e: unknown) => {
      console.error('TTS error:', e);
      ended(own);
    });
  };

  const button = (
    <ActionIcon
      ref={buttonRef}
      variant="subtle"
      color={state === 'speaking' ? 'blue' : 'gray'}
      size={size}
      aria-label={label ?? tooltip}
      data-testid={testId}
      data-speaker-state={state}
      onClick={onClick}
    >
      {state === 'waiting' ? <Loader size="80%" /> : state === 'speaking' ? <SpeakingIcon /> : <MdVolumeUp />}
    </ActionIcon>
  );
  return tooltip ? <Tooltip label={tooltip}>{button}</Tooltip> : button;
}
