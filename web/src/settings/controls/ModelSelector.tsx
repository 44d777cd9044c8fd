// The "API Model" field: a combobox over the provider's listed models that
// takes any typed text. It lists only while its provider is the active one,
// and again when the credential or the provider changes or on refresh; a
// failed list shows its error and keeps the typed model.

import { ActionIcon, Autocomplete, Group, Loader, Text } from '@mantine/core';
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import MdRefresh from 'md-icon:MdRefresh';
import type { ModelEntry } from '../../engines/engine';
import { makeEngine } from '../../engines/registry';
import { errorText } from '../useSaving';
import { autoChosenModel, filterModels } from './modelChoice';

export interface ModelSelectorProps {
  provider: string;
  active: boolean;
  credential: string | undefined;
  value: string | undefined;
  onChange: (value: string) => void;
  onBlur?: () => void;
  label?: string;
  description?: ReactNode;
  required?: boolean;
  error?: string;
  // Offers "__custom__", whose name the form then asks for.
  withCustom?: boolean;
  // The setting the field edits, for finding it in the page.
  field?: string;
}

export function ModelSelector(props: ModelSelectorProps) {
  const { provider, active, credential, value, onChange } = props;
  const { t } = useTranslation();
  const [models, setModels] = useState<ModelEntry[]>([]);
  const [error, setError] = useState<string>();
  const [loading, setLoading] = useState(false);
  const [refreshes, setRefreshes] = useState(0);
  const typed = useRef(false);
  const latest = useRef({ value, onChange });
  latest.current = { value, onChange };

  useEffect(() => {
    typed.current = false;
  }, [provider]);

  useEffect(() => {
    if (!active) return;
    let current = true;
    setError(undefined);
    setModels([]);
    setLoading(true);
    (async () => {
      try {
        const listed = await makeEngine(provider).listModels(credential ?? '');
        if (!current) return;
        setModels(listed);
        const chosen = latest.current.value || typed.current ? undefined : autoChosenModel(provider, listed);
        if (chosen) latest.current.onChange(chosen);
      } catch (e) {
        if (current) setError(errorText(e));
      } finally {
        if (current) setLoading(false);
      }
    })();
    return () => {
      current = false;
    };
  }, [provider, active, credential, refreshes]);

  const type = useCallback(
    (text: string) => {
      typed.current = true;
      onChange(text);
    },
    [onChange],
  );

  const offered = props.withCustom ? [...models, { id: '__custom__', name: t('Custom Model') }] : models;
  const shown = filterModels(offered, value ?? '');
  return (
    <div data-model-selector={provider}>
      <Group gap={6} align="flex-end" wrap="nowrap">
        <Autocomplete
          style={{ flex: 1 }}
          data-field={props.field}
          label={props.label ?? t('API Model')}
          withAsterisk={props.required}
          description={props.description}
          value={value ?? ''}
          onChange={type}
          onBlur={props.onBlur}
          data={shown.map((m) => ({ value: m.id, label: m.name }))}
          filter={({ options }) => options}
          rightSection={loading ? <Loader size={14} /> : undefined}
          error={props.error}
        />
        <ActionIcon variant="default" size="lg" aria-label={t('Refresh')} onClick={() => setRefreshes((n) => n + 1)}>
          <MdRefresh />
        </ActionIcon>
      </Group>
      {error && (
        <Text c="red" fz={12} data-model-error="">
          {error}
        </Text>
      )}
    </div>
  );
}
