// The per-action model block of the General tab: an action chosen from the
// database gets a provider and model of its own, or follows the global
// settings. Every change is written to the action at once; the form's Save
// is not involved.

import { Box, Checkbox, Select, Stack, Text, TextInput } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { actionService } from '../../db/actionService';
import { useActions } from '../../db/liveViews';
import { getProviderCredential } from '../../engines/registry';
import type { Action } from '../../prompts';
import type { Settings } from '../settingKeys';
import { actionLabel, actionModelChanges, actionModelState, type ActionModelState, type ThinkingLevel } from './actionModel';
import { ModelSelector } from './ModelSelector';
import { ProviderSelect } from './ProviderSelect';

const modelFields = (a: Partial<Action>) => JSON.stringify([a.provider, a.apiModel, a.thinking, a.thinkingLevel]);

// The chosen action outlives the form, as long as the page lives.
let chosenActionId: number | undefined;

export function ActionModelBlock({ values }: { values: Settings }) {
  const { t } = useTranslation();
  const actions = useActions();
  const [chosenId, setChosenId] = useState<number | undefined>(chosenActionId);
  const action = actions?.find((a) => a.id === chosenId) ?? actions?.[0];
  const [state, setState] = useState<ActionModelState>(() => actionModelState(action, values.provider));
  const [customName, setCustomName] = useState(false);
  // The block's own writes come back through the live list, sometimes after
  // a newer one: reading such an echo would undo the newer choice, so only
  // a record that the block did not write is read.
  const echoes = useRef(new Set<string>());

  const read = (from: Action | undefined) => {
    setState(actionModelState(from, values.provider));
    setCustomName(false);
  };

  useEffect(() => {
    echoes.current.clear();
    read(action);
    // Another action or another global provider: read afresh. Changes of
    // the record itself are the next effect's concern.
  }, [action?.id, values.provider]);

  useEffect(() => {
    if (action && !echoes.current.has(modelFields(action))) read(action);
  }, [action]);

  const write = (next: ActionModelState) => {
    setState(next);
    if (!action) return;
    const changes = actionModelChanges(next);
    echoes.current.add(modelFields(changes));
    actionService.update(action, changes).catch((e: unknown) => console.error('saving the action model failed:', e));
  };

  const choose = (id: string | null) => {
    chosenActionId = id === null ? undefined : Number(id);
    setChosenId(chosenActionId);
  };

  return (
    <Box className="quolva-action-model" data-action-model="">
      <Text fz={14} fw={600}>
        {t('Per-Action Model')}
      </Text>
      <Stack gap="sm" mt={8}>
        <Select
          data-field="actionModel.action"
          label={t('Select an action to configure its model')}
          data={(actions ?? []).map((a: Action) => ({ value: String(a.id), label: actionLabel(a, t) }))}
          value={action?.id === undefined ? null : String(action.id)}
          allowDeselect={false}
          onChange={choose}
        />
        <Checkbox
          data-field="actionModel.custom"
          label={t('Use custom model for this action')}
          checked={state.custom}
          onChange={(e) => write({ ...state, custom: e.currentTarget.checked })}
        />
        {!state.custom && (
          <Text fz={13} fs="italic" c="dimmed">
            {t('Using global settings')}
          </Text>
        )}
        {state.custom && (
          <>
            <ProviderSelect
              field="actionModel.provider"
              label={t('Action Provider')}
              value={state.provider}
              onChange={(provider) => write({ ...state, provider, model: '' })}
            />
            <ModelSelector
              field="actionModel.model"
              label={t('Action Model')}
              provider={state.provider}
              active
              credential={getProviderCredential(state.provider, values) ?? ''}
              value={customName ? '__custom__' : state.model}
              withCustom
              onChange={(model) => {
                if (model === '__custom__') {
                  setCustomName(true);
                  return;
                }
                setCustomName(false);
                write({ ...state, model });
              }}
            />
            {customName && <CustomName initial={state.model} onDone={(model) => write({ ...state, model })} />}
            {state.provider === 'Claude' && (
              <>
                <Checkbox
                  data-field="actionModel.thinking"
                  label={t('Enable Extended Thinking')}
                  checked={state.thinking}
                  onChange={(e) => write({ ...state, thinking: e.currentTarget.checked })}
                />
                {state.thinking && (
                  <Select
                    data-field="actionModel.thinkingLevel"
                    label={t('Thinking Level')}
                    data={[
                      { value: 'low', label: t('Low') },
                      { value: 'medium', label: t('Medium') },
                      { value: 'high', label: t('High') },
                    ]}
                    value={state.thinkingLevel}
                    allowDeselect={false}
                    onChange={(v) => v && write({ ...state, thinkingLevel: v as ThinkingLevel })}
                  />
                )}
              </>
            )}
          </>
        )}
      </Stack>
    </Box>
  );
}

function CustomName({ initial, onDone }: { initial: string; onDone: (name: string) => void }) {
  const { t } = useTranslation();
  const [name, setName] = useState(initial);
  return (
    <TextInput
      data-field="actionModel.customName"
      label={t('Custom Model Name')}
      placeholder="e.g. claude-sonnet-4-20250514"
      value={name}
      onChange={(e) => setName(e.currentTarget.value)}
      onBlur={() => onDone(name)}
    />
  );
}
