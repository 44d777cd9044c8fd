// The speech settings editor: provider, rate, volume and one voice per
// language, each voice with a button that tries it on the language's
// preview sentence. Every change writes the whole `tts` object.

import { ActionIcon, Button, Group, Select, Skeleton, Slider, Stack, Text, type MantineSpacing } from '@mantine/core';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import MdClose from 'md-icon:MdClose';
import useSWR from 'swr';
import { allLanguages } from '../../lang';
import { SpeakerButton } from '../../speech/SpeakerButton';
import { previewSentence } from '../../speech/previewSentences';
import type { TtsSettings, TtsVoice } from '../settingKeys';
import { languagesWithVoices, localVoices, voicesForLanguage, webViewVoices, type VoiceOption } from './speechVoices';

export interface SpeechEditorProps {
  value: TtsSettings | undefined;
  onChange: (value: TtsSettings) => void;
  // The form's save on blur, called when the focus leaves the editor.
  onBlur?: () => void;
}

type Provider = 'LocalTTS' | 'WebSpeech';

const loadVoices = async ([, provider]: [string, Provider]): Promise<VoiceOption[]> =>
  provider === 'WebSpeech' ? webViewVoices() : [...localVoices];

function useVoices(provider: Provider) {
  const { data, isLoading, mutate } = useSWR(['tts-voices', provider], loadVoices);
  useEffect(() => {
    if (provider !== 'WebSpeech' || typeof speechSynthesis === 'undefined') return;
    const reload = () => void mutate();
    speechSynthesis.addEventListener('voiceschanged', reload);
    return () => speechSynthesis.removeEventListener('voiceschanged', reload);
  }, [provider, mutate]);
  return { voices: data ?? [], loading: isLoading };
}

interface EndsSliderProps {
  field: string;
  label: string;
  range: [number, number];
  // The texts under the two ends of the track.
  ends: [string, string];
  value: number;
  // Without the value's bubble while dragging.
  hideValue?: boolean;
  mt?: MantineSpacing;
  onChange: (value: number) => void;
}

function EndsSlider({ field, label, range: [min, max], ends, value, hideValue, mt, onChange }: EndsSliderProps) {
  return (
    <Stack gap={4} mt={mt}>
      <Text fz="sm" fw={500}>
        {label}
      </Text>
      <Slider
        data-field={field}
        min={min}
        max={max}
        step={1}
        value={value}
        label={hideValue ? null : undefined}
        marks={[
          { value: min, label: ends[0] },
          { value: max, label: ends[1] },
        ]}
        onChange={onChange}
      />
    </Stack>
  );
}

export function SpeechEditor({ value, onChange, onBlur }: SpeechEditorProps) {
  const { t } = useTranslation();
  const tts = value ?? {};
  const provider: Provider = tts.provider === 'WebSpeech' ? 'WebSpeech' : 'LocalTTS';
  const rows = tts.voices ?? [];
  const { voices, loading } = useVoices(provider);
  const [adding, setAdding] = useState(false);
  const write = (changes: Partial<TtsSettings>) => onChange({ ...tts, ...changes });
  const writeRows = (next: TtsVoice[]) => write({ voices: next });
  const used = rows.map((r) => r.lang);
  const languageData = (except: string[]) =>
    languagesWithVoices(allLanguages, voices, except).map((l) => ({ value: l.code, label: l.name }));

  return (
    <Stack
      gap="md"
      data-speech-editor=""
      onBlur={(e) => {
        if (!e.currentTarget.contains(e.relatedTarget as Node | null)) onBlur?.();
      }}
    >
      <Select
        data-field="tts.provider"
        label={t('Provider')}
        data={[
          { value: 'LocalTTS', label: t('Local TTS (MeloTTS / Kokoro)') },
          { value: 'WebSpeech', label: t('System Default') },
        ]}
        value={provider}
        allowDeselect={false}
        onChange={(v) => v && write({ provider: v as Provider })}
      />
      <EndsSlider
        field="tts.rate"
        label={t('Rate')}
        range={[1, 20]}
        ends={[t('Slow'), t('Fast')]}
        value={tts.rate ?? 10}
        hideValue
        onChange={(rate) => write({ rate })}
      />
      <EndsSlider
        field="tts.volume"
        label={t('Volume')}
        range={[0, 100]}
        ends={[t('Quiet'), t('Loud')]}
        value={tts.volume ?? 100}
        mt="md"
        onChange={(volume) => write({ volume })}
      />
      <Stack gap={6} mt="md">
        <Text fz="sm" fw={500}>
          {t('Voice')}
        </Text>
        {loading ? (
          <Stack gap={6} h={300}>
            {Array.from({ length: 6 }, (_, i) => (
              <Skeleton key={i} height={36} />
            ))}
          </Stack>
        ) : (
          rows.map((row, i) => (
            <Group key={`${row.lang}:${i}`} gap={8} wrap="nowrap" data-voice-row={row.lang}>
              <Select
                w={115}
                placeholder={t('Please select a language')}
                data={[...languageData(used.filter((u) => u !== row.lang))]}
                value={row.lang || null}
                allowDeselect={false}
                onChange={(lang) => lang && writeRows(rows.map((r, j) => (j === i ? { lang, voice: '' } : r)))}
              />
              <VoiceSelect
                row={row}
                voices={voicesForLanguage(voices, row.lang)}
                tts={{ ...tts, provider }}
                onChange={(voice) => writeRows(rows.map((r, j) => (j === i ? { ...r, voice } : r)))}
              />
              <ActionIcon radius="xl" variant="default" aria-label={t('Remove')} onClick={() => writeRows(rows.filter((_, j) => j !== i))}>
                <MdClose />
              </ActionIcon>
            </Group>
          ))
        )}
        {adding ? (
          <Select
            w={215}
            autoFocus
            data-field="tts.addLanguage"
            placeholder={t('Please select a language')}
            data={languageData(used)}
            onChange={(lang) => {
              if (!lang) return;
              writeRows([...rows, { lang, voice: '' }]);
              setAdding(false);
            }}
          />
        ) : (
          <Button variant="default" size="compact-sm" w="fit-content" data-speech-add="" onClick={() => setAdding(true)}>
            {t('Add')}
          </Button>
        )}
      </Stack>
    </Stack>
  );
}

function VoiceSelect({ row, voices, tts, onChange }: { row: TtsVoice; voices: VoiceOption[]; tts: TtsSettings; onChange: (voice: string) => void }) {
  const { t } = useTranslation();
  // Several offline voices share one identifier; the list is keyed by name.
  const chosen = voices.find((v) => v.id === row.voice);
  return (
    <Select
      miw={215}
      style={{ flex: 1 }}
      data-voice-select={row.lang}
      placeholder={t('Please select a voice')}
      autoFocus={!row.voice}
      data={voices.map((v) => ({ value: v.name, label: v.name }))}
      value={chosen?.name ?? null}
      allowDeselect={false}
      onChange={(name) => {
        const voice = voices.find((v) => v.name === name);
        if (voice) onChange(voice.id);
      }}
      renderOption={({ option }) => {
        const voice = voices.find((v) => v.name === option.value);
        return (
          <Group gap={6} wrap="nowrap" justify="space-between" w="100%">
            <span>{option.label}</span>
            <span
              data-voice-preview={option.value}
              onMouseDown={(e) => e.stopPropagation()}
              onClick={(e) => e.stopPropagation()}
            >
              <SpeakerButton
                text={previewSentence(row.lang)}
                lang={row.lang}
                provider={tts.provider}
                voice={voice?.id}
                rate={tts.rate}
                volume={tts.volume}
                size={14}
              />
            </span>
          </Group>
        );
      }}
    />
  );
}
