// The provider selector: the desktop's providers in their fixed order, each
// after its icon.

import { Group, Select } from '@mantine/core';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { providerOptions } from '../../engines/registry';
import { ProviderIcon } from '../../icons/ProviderIcon';

export interface ProviderSelectProps {
  label: ReactNode;
  required?: boolean;
  error?: string;
  value: string | undefined;
  onChange: (value: string) => void;
  // The setting or block field it edits, for finding it in the page.
  field?: string;
}

export function ProviderSelect({ label, required, error, value, onChange, field = 'provider' }: ProviderSelectProps) {
  const { t } = useTranslation();
  return (
    <Select
      data-field={field}
      label={label}
      withAsterisk={required}
      error={error}
      data={providerOptions(t)}
      value={value ?? null}
      searchable={false}
      allowDeselect={false}
      leftSection={value ? <ProviderIcon provider={value} /> : undefined}
      renderOption={({ option }) => (
        <Group gap={6} wrap="nowrap">
          <ProviderIcon provider={option.value} />
          {option.label}
        </Group>
      )}
      onChange={(v) => v && onChange(v)}
    />
  );
}
