// The dialog that creates or updates an action. A built-in action shows only
// its service, model and thinking fields; a user action every field, with
// name, icon and command prompt required.

import { Box, Button, Checkbox, Group, Input, List, Modal, Select, Stack, Text, TextInput, Textarea } from '@mantine/core';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { emit } from '../shell';
import { actionService } from '../db';
import { providerOptions } from '../engines/registry';
import type { Action } from '../prompts';
import { initialValues, isBuiltIn, missingFields, storedValues, type ActionFormValues, type RequiredField } from './actionForm';
import { IconPicker } from './IconPicker';

export function announceActionChange(): void {
  emit('refresh-actions', {}).catch((e: unknown) => console.error('sending refresh-actions failed:', e));
}

function Placeholders({ names }: { names: [string, string][] }) {
  const { t } = useTranslation();
  return (
    <>
      <Text size="xs" c="dimmed">{t('Placeholders')}:</Text>
      <List size="xs" c="dimmed">
        {names.map(([name, meaning]) => (
          <List.Item key={name}>
            <Text span size="xs" c="teal">{name}</Text> {t(meaning)}
          </List.Item>
        ))}
      </List>
    </>
  );
}

const languagePlaceholders: [string, string][] = [
  ['${sourceLang}', 'represents the source language'],
  ['${targetLang}', 'represents the target language'],
];

interface DialogProps {
  opened: boolean;
  action: Action | undefined;
  onClose: () => void;
}

export function ActionEditDialog({ opened, action, onClose }: DialogProps) {
  const { t } = useTranslation();
  return (
    <Modal opened={opened} onClose={onClose} size="lg" title={t(action ? 'Update sth' : 'Create sth', { 0: t('Action') })}>
      {opened && <ActionForm key={action?.id ?? 'new'} action={action} onDone={onClose} />}
    </Modal>
  );
}

function ActionForm({ action, onDone }: { action: Action | undefined; onDone: () => void }) {
  const { t } = useTranslation();
  const builtIn = isBuiltIn(action);
  const [values, setValues] = useState<ActionFormValues>(() => initialValues(action));
  const [missing, setMissing] = useState<RequiredField[]>([]);
  const [busy, setBusy] = useState(false);
  const set = <K extends keyof ActionFormValues>(field: K, value: ActionFormValues[K]) => setValues((v) => ({ ...v, [field]: value }));
  const required = (label: string, field: RequiredField): { label: ReactNode; error?: string } => ({
    label: (
      <>
        <Text span c="red">*</Text>
        {t(label)}
      </>
    ),
    error: missing.includes(field) ? `${t(label)} ${t('is required')}` : undefined,
  });
  const optional = (label: string) => `${t(label)}${t(' (Optional)')}`;

  const submit = async () => {
    const lacking = missingFields(values, builtIn);
    setMissing(lacking);
    if (lacking.length > 0) return;
    setBusy(true);
    try {
      const changes = storedValues(values, builtIn);
      if (action) await actionService.update(action, changes);
      else await actionService.create(changes);
      onDone();
      announceActionChange();
    } catch (error) {
      console.error('saving the action failed:', error);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Stack gap="sm" data-testid="action-form">
      {!builtIn && (
        <>
          <TextInput data-testid="action-form-name" {...required('Name', 'name')} value={values.name}
            onChange={(e) => set('name', e.currentTarget.value)} />
          <Input.Wrapper {...required('Icon', 'icon')}>
            <IconPicker value={values.icon} onChange={(icon) => set('icon', icon)} />
          </Input.Wrapper>
          <Textarea data-testid="action-role-prompt" label={optional('Role Prompt')} rows={4} autosize={false}
            styles={{ input: { resize: 'vertical' } }} value={values.rolePrompt} onChange={(e) => set('rolePrompt', e.currentTarget.value)}
            description={
              <Box component="span" style={{ display: 'block' }}>
                <Text span size="xs" style={{ display: 'block' }}>{t('Role prompt indicates what role the action represents.')}</Text>
                <Text span size="xs" style={{ display: 'block' }}>{t('Role prompt example: You are a translator.')}</Text>
              </Box>
            } />
          <Placeholders names={languagePlaceholders} />
          <Textarea data-testid="action-command-prompt" {...required('Command Prompt', 'commandPrompt')} rows={4} autosize={false}
            styles={{ input: { resize: 'vertical' } }} value={values.commandPrompt}
            onChange={(e) => set('commandPrompt', e.currentTarget.value)}
            description={
              <Box component="span" style={{ display: 'block' }}>
                <Text span size="xs" style={{ display: 'block' }}>
                  {t('Command prompt indicates what command should be issued to the role represented by the action when the action is executed.')}
                </Text>
                <Text span size="xs" style={{ display: 'block' }}>
                  {t('Command prompt example: Please translate the following text from ${sourceLang} to ${targetLang}.')}
                </Text>
              </Box>
            } />
          <Placeholders names={[...languagePlaceholders, ['${text}', 'represents the original text, which is usually not needed inside the prompt because it is automatically injected']]} />
          <Select label={t('Output rendering format')} clearable value={values.outputRenderingFormat ?? null}
            data={[{ value: 'text', label: 'Text' }, { value: 'markdown', label: 'Markdown' }, { value: 'latex', label: 'LaTeX' }]}
            onChange={(v) => set('outputRenderingFormat', (v ?? undefined) as ActionFormValues['outputRenderingFormat'])} />
        </>
      )}
      <Select data-testid="action-provider" label={optional('Action Provider')} clearable searchable value={values.provider ?? null}
        data={providerOptions(t)} onChange={(v) => set('provider', v ?? undefined)} />
      {values.provider && (
        <TextInput data-testid="action-model" label={optional('Action Model')} placeholder="e.g. claude-sonnet-4-20250514"
          value={values.apiModel} onChange={(e) => set('apiModel', e.currentTarget.value)} />
      )}
      {values.provider === 'Claude' && (
        <Input.Wrapper label={t('Enable Extended Thinking')}>
          <Checkbox label={t('Enable')} checked={values.thinking} onChange={(e) => set('thinking', e.currentTarget.checked)} />
        </Input.Wrapper>
      )}
      {values.provider === 'Claude' && values.thinking && (
        <Select label={t('Thinking Level')} value={values.thinkingLevel ?? 'medium'} allowDeselect={false}
          data={[{ value: 'low', label: t('Low') }, { value: 'medium', label: t('Medium') }, { value: 'high', label: t('High') }]}
          onChange={(v) => set('thinkingLevel', (v ?? undefined) as ActionFormValues['thinkingLevel'])} />
      )}
      <Group justify="flex-end">
        <Button data-testid="action-submit" loading={busy} onClick={() => void submit()}>{t('Submit')}</Button>
      </Group>
    </Stack>
  );
}
