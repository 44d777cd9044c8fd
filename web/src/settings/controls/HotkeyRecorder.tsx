// Records a hotkey: a click on the box starts (or stops) recording, every
// key press while recording is kept from the page and added once, and a
// click elsewhere in the page stops recording and counts as leaving the field.

import { CloseButton, Text } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { hotkeyKeys, hotkeyText, keyName } from '../../hotkeys/hotkeyText';
import './controls.css';

export interface HotkeyRecorderProps {
  value: string | undefined;
  onChange: (value: string) => void;
  onBlur: () => void;
  name: string;
}

export function HotkeyRecorder({ value, onChange, onBlur, name }: HotkeyRecorderProps) {
  const { t } = useTranslation();
  const [recording, setRecording] = useState(false);
  const pressed = useRef<string[]>([]);
  const box = useRef<HTMLDivElement>(null);
  const latest = useRef({ onChange, onBlur });
  latest.current = { onChange, onBlur };

  useEffect(() => {
    if (!recording) return;
    const onKeyDown = (e: KeyboardEvent) => {
      e.preventDefault();
      e.stopPropagation();
      const key = keyName(e.code);
      if (!key || pressed.current.includes(key)) return;
      pressed.current = [...pressed.current, key];
      latest.current.onChange(hotkeyText(pressed.current));
    };
    const onPointerDown = (e: MouseEvent) => {
      if (box.current?.contains(e.target as Node)) return;
      setRecording(false);
      latest.current.onChange(hotkeyText(pressed.current));
      latest.current.onBlur();
    };
    window.addEventListener('keydown', onKeyDown, true);
    document.addEventListener('mousedown', onPointerDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
      document.removeEventListener('mousedown', onPointerDown, true);
    };
  }, [recording]);

  const toggle = () => {
    if (recording) {
      setRecording(false);
      onChange(hotkeyText(pressed.current));
      return;
    }
    pressed.current = [];
    setRecording(true);
  };

  const keys = hotkeyKeys(value);
  return (
    <div>
      <div
        ref={box}
        role="button"
        tabIndex={0}
        data-hotkey-recorder={name}
        data-recording={recording || undefined}
        className="quolva-hotkey-box"
        onClick={toggle}
      >
        {keys.join(' + ')}
        {!recording && keys.length > 0 && (
          <CloseButton
            size="sm"
            className="quolva-hotkey-clear"
            aria-label={t('Clear')}
            onClick={(e) => {
              e.stopPropagation();
              onChange('');
            }}
          />
        )}
      </div>
      <Text fz={11}>{recording ? t('Please press the hotkey you want to set.') : t('Click above to set hotkeys.')}</Text>
    </div>
  );
}
