// The fields of the selected provider's group.

import { NumberInput, PasswordInput, Select, Switch, TextInput } from '@mantine/core';
import { Fragment, type ReactNode } from 'react';
import { Controller, type Control } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import { getProviderCredential } from '../../engines/registry';
import { DurationInput } from '../controls/DurationInput';
import { typedNumber } from '../controls/duration';
import { ModelSelector } from '../controls/ModelSelector';
import type { Settings } from '../settingKeys';
import { FieldCaption } from './FieldCaption';
import { providerFields, visibleProviderFields, type ProviderField } from './providerFields';

export interface ProviderGroupProps {
  control: Control<Settings>;
  values: Settings;
  // The form's save-on-blur.
  onBlur: () => void;
  // Shown right below a field (the API-key promotion below the OpenAI key).
  after?: Partial<Record<keyof Settings, ReactNode>>;
}

// Fields left without the save on blur: they are saved by the button only.
const noBlurSave = new Set<keyof Settings>([
  'ollamaModelLifetimeInMemory',
  'customModelName',
  'ollamaCustomModelName',
  'groqCustomModelName',
  'claudeCustomModelName',
  'apiURLPath',
  'azureAPIURLPath',
  'azMaxWords',
]);

export function requiredText(t: (k: string) => string, label: string | undefined): string | undefined {
  return label ? `${t(label)} ${t('is required')}` : undefined;
}

function FieldView({ field: f, control, values, onBlur }: ProviderGroupProps & { field: ProviderField }) {
  const { t } = useTranslation();
  const blur = noBlurSave.has(f.key) ? undefined : onBlur;
  return (
    <Controller
      control={control}
      name={f.key}
      render={({ field, fieldState }) => {
        const common = {
          label: t(f.label),
          withAsterisk: f.required,
          description: f.link ? <FieldCaption link={f.link} /> : f.caption ? t(f.caption) : undefined,
          error: requiredText(t, fieldState.error?.message),
          'data-field': f.key,
        };
        const text = (field.value as string | undefined) ?? '';
        const blurred = () => {
          field.onBlur();
          blur?.();
        };
        switch (f.kind) {
          case 'password':
            return <PasswordInput {...common} value={text} onChange={(e) => field.onChange(e.currentTarget.value)} onBlur={blurred} />;
          case 'toggle':
            return (
              <Switch
                {...common}
                checked={Boolean(field.value)}
                onChange={(e) => {
                  field.onChange(e.currentTarget.checked);
                  onBlur();
                }}
              />
            );
          case 'thinkingLevel':
            return (
              <Select
                {...common}
                data={[
                  { value: 'low', label: t('Low') },
                  { value: 'medium', label: t('Medium') },
                  { value: 'high', label: t('High') },
                ]}
                value={text || 'medium'}
                allowDeselect={false}
                onChange={(v) => {
                  field.onChange(v);
                  onBlur();
                }}
              />
            );
          case 'number':
            return (
              <NumberInput
                {...common}
                value={field.value as number}
                onChange={(v) => field.onChange(typedNumber(v, field.value as number))}
                onBlur={blurred}
              />
            );
          case 'duration':
            return <DurationInput label={common.label} required={f.required} error={common.error} value={text} onChange={field.onChange} />;
          case 'model':
            return (
              <ModelSelector
                field={f.key}
                description={common.description}
                provider={values.provider}
                active
                credential={getProviderCredential(values.provider, values)}
                value={text}
                onChange={field.onChange}
                onBlur={blurred}
                required={f.required}
                error={common.error}
                withCustom={providerFields[values.provider]?.some((g) => g.kind === 'customModel')}
              />
            );
          default:
            return <TextInput {...common} value={text} onChange={(e) => field.onChange(e.currentTarget.value)} onBlur={blurred} />;
        }
      }}
    />
  );
}

export function ProviderGroup({ after, ...props }: ProviderGroupProps) {
  return (
    <>
      {visibleProviderFields(props.values).map((f) => (
        <Fragment key={`${props.values.provider}:${f.key}`}>
          <FieldView field={f} {...props} />
          {after?.[f.key]}
        </Fragment>
      ))}
    </>
  );
}
