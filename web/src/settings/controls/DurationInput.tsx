// A duration: a number (hidden for "Forever") and a unit select.

import { Group, NumberInput, Select } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { readDuration, typedNumber, withUnit, type DurationUnit } from './duration';

export interface DurationInputProps {
  label: string;
  required?: boolean;
  error?: string;
  value: string | undefined;
  onChange: (value: string) => void;
}

export function DurationInput({ label, required, error, value, onChange }: DurationInputProps) {
  const { t } = useTranslation();
  const { amount, unit } = readDuration(value);
  const units: { value: DurationUnit; label: string }[] = [
    { value: 's', label: t('Seconds') },
    { value: 'm', label: t('Minutes') },
    { value: 'h', label: t('Hours') },
    { value: 'forever', label: t('Forever') },
  ];
  return (
    <Group gap={8} align="flex-end" data-duration-input="">
      {amount >= 0 && (
        <NumberInput
          label={label}
          withAsterisk={required}
          error={error}
          value={amount}
          allowDecimal={false}
          onChange={(v) => onChange(withUnit(typedNumber(v, amount), unit))}
        />
      )}
      <Select
        label={amount < 0 ? label : undefined}
        withAsterisk={amount < 0 && required}
        data={units}
        value={unit}
        allowDeselect={false}
        onChange={(u) => u && onChange(withUnit(amount, u as DurationUnit))}
      />
    </Group>
  );
}
