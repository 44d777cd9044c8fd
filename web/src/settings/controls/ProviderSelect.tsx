// The provider selector: the desktop's providers in their fixed order.

import { Select } from '@mantine/core';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { providerOptions } from '../../engines/registry';

export interface ProviderSelectProps {
  label: ReactNode;
  required?: boolean;
  error?: string;
  value: string | undefined;
  onChange: (value: string) => void;
}

export function ProviderSelect({ label, required, error, value, onChange }: ProviderSelectProps) {
  const { t } = useTranslation();
  return (
    <Select
      data-field="provider"
      label={label}
      withAsterisk={required}
      error={error}
      data={providerOptions(t)}
      value={value ?? null}
      searchable={false}
      allowDeselect={false}
      onChange={(v) => v && onChange(v)}
    />
  );
}
