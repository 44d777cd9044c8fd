// The settings form: the settings object as edited, in five tabs, with the
// selected provider's group, the save on blur and the Save button. The
// settings window hosts it, and so does the translator view's settings panel.

import { Anchor, Box, Button, Group, NumberInput, Select, Stack, Switch, Tabs, Text, TextInput, Textarea, Title } from '@mantine/core';
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { Controller, useForm, useWatch, type Control, type Resolver } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import MdEdit from 'md-icon:MdEdit';
import MdKeyboard from 'md-icon:MdKeyboard';
import MdLanguage from 'md-icon:MdLanguage';
import MdRecordVoiceOver from 'md-icon:MdRecordVoiceOver';
import MdSave from 'md-icon:MdSave';
import MdSettings from 'md-icon:MdSettings';
import { toast } from 'sonner';
import { useActions } from '../../db/liveViews';
import { interfaceLanguages } from '../../i18n/languages';
import { allLanguages } from '../../lang';
import { ActionModelBlock } from '../controls/ActionModelBlock';
import { actionLabel } from '../controls/actionModel';
import { HotkeyRecorder } from '../controls/HotkeyRecorder';
import { typedNumber } from '../controls/duration';
import { autostart } from '../autostart';
import type { Settings } from '../settingKeys';
import { getSettings, isDesktopBuild, saveSettings } from '../store';
import { errorText, useSaving } from '../useSaving';
import { reloadThemeType, useSettings } from '../useSettings';
import { ProviderSelect } from '../controls/ProviderSelect';
import { ProxyTest } from '../controls/ProxyTest';
import { SpeechEditor } from '../controls/SpeechEditor';
import { openAIPathAfterChange } from './openaiPath';
import { serviceAddresses } from '../../serviceAddresses';
import { Donation } from './Donation';
import { FieldCaption } from './FieldCaption';
import { ProviderGroup, requiredText } from './ProviderGroup';
import { missingRequired } from './providerFields';
import { sameValues } from './sameValues';
import { saveForm } from './saveForm';
import { trackFormEvent } from './trackFormEvent';
import { useSettingsPromotions, type SettingsPromotions } from '../../promotions/useSettingsPromotions';
import './settingsForm.css';

export interface SettingsFormProps {
  // Called after a successful Save with the settings as they were before it.
  onSave?: (before: Settings) => void | Promise<unknown>;
  showFooter?: boolean;
  // Fixed promotions instead of a choice (the translator view's panel shows the ones it chose).
  openaiAPIKeyPromotionID?: string;
  headerPromotionID?: string;
}

// An error's message is the label of the empty required field; it is put
// into words when shown, so it follows the interface language.
const resolver: Resolver<Settings> = async (values) => {
  const missing = Object.entries(missingRequired(values));
  if (missing.length === 0) return { values, errors: {} };
  return { values: {}, errors: Object.fromEntries(missing.map(([k, label]) => [k, { type: 'required', message: label }])) };
};

type Blur = () => void;
type Props = { control: Control<Settings>; onBlur: Blur };

function Toggle({ control, name, label, caption, onBlur }: Props & { name: keyof Settings; label: string; caption?: ReactNode }) {
  const { t } = useTranslation();
  return (
    <Controller
      control={control}
      name={name}
      render={({ field }) => (
        <Switch
          data-field={name}
          label={t(label)}
          description={typeof caption === 'string' ? t(caption) : caption}
          checked={Boolean(field.value)}
          onChange={(e) => {
            field.onChange(e.currentTarget.checked);
            onBlur();
          }}
        />
      )}
    />
  );
}

function Choice(
  props: Props & {
    name: keyof Settings;
    label: string;
    data: { value: string; label: string }[];
    saveOnBlur?: boolean;
    onPicked?: (value: string) => void;
  },
) {
  const { t } = useTranslation();
  return (
    <Controller
      control={props.control}
      name={props.name}
      render={({ field }) => (
        <Select
          data-field={props.name}
          label={t(props.label)}
          data={props.data}
          value={(field.value as string | undefined) ?? null}
          allowDeselect={false}
          onChange={(v) => {
            field.onChange(v);
            if (v) props.onPicked?.(v);
          }}
          onBlur={props.saveOnBlur === false ? undefined : props.onBlur}
        />
      )}
    />
  );
}

function FontSize({ control, name, label, caption, min, max }: Props & { name: 'fontSize' | 'uiFontSize'; label: string; caption: string; min: number; max: number }) {
  const { t } = useTranslation();
  return (
    <Controller
      control={control}
      name={name}
      render={({ field }) => (
        <NumberInput
          data-field={name}
          label={t(label)}
          description={t(caption)}
          min={min}
          max={max}
          step={1}
          clampBehavior="none"
          allowDecimal={false}
          value={field.value}
          onChange={(v) => field.onChange(typedNumber(v, field.value))}
        />
      )}
    />
  );
}

function Hotkey({ control, name, label, caption, onBlur }: Props & { name: keyof Settings; label: string; caption?: string }) {
  const { t } = useTranslation();
  return (
    <Stack gap={4}>
      <Text fw={500} fz="sm">
        {t(label)}
      </Text>
      <Controller
        control={control}
        name={name}
        render={({ field }) => (
          <HotkeyRecorder name={name} value={field.value as string | undefined} onChange={field.onChange} onBlur={onBlur} />
        )}
      />
      {caption && <Text fz={12} c="dimmed">{t(caption)}</Text>}
    </Stack>
  );
}

function GeneralTab({ control, onBlur, values, promotions }: Props & { values: Settings; promotions: SettingsPromotions }) {
  const { t, i18n } = useTranslation();
  const actions = useActions() ?? [];
  const desktop = isDesktopBuild();
  const languageData = allLanguages.map((l) => ({ value: l.code, label: l.name }));
  const actionData = [
    { value: 'nop', label: t('Nop') },
    ...actions.map((a) => ({ value: a.mode ?? String(a.id), label: actionLabel(a, t) })),
  ];
  return (
    <Stack gap="md">
      <Choice
        control={control}
        onBlur={onBlur}
        name="i18n"
        label="Language"
        data={interfaceLanguages.map((l) => ({ value: l.code, label: l.name }))}
        onPicked={(code) => void i18n.changeLanguage(code)}
      />
      <Controller
        control={control}
        name="provider"
        render={({ field, fieldState }) => (
          <ProviderSelect
            label={
              <>
                {t('Default service provider')}
                {promotions.apiKeyUnseen && <span className="quolva-settings-promotion-dot" data-api-key-promotion-dot="" />}
              </>
            }
            required
            value={field.value}
            onChange={field.onChange}
            error={requiredText(t, fieldState.error?.message)}
          />
        )}
      />
      {values.provider === 'Ollama' && (
        <Text fz={12} c="dimmed">
          <FieldCaption link={{ label: 'Ollama Homepage', address: 'ollamaHome', after: 'to learn how to install and setup.' }} />
        </Text>
      )}
      <ProviderGroup control={control} values={values} onBlur={onBlur} after={{ apiKeys: promotions.apiKey }} />
      <Toggle
        control={control}
        onBlur={onBlur}
        name="thinkingEnabled"
        label="Enable Thinking"
        caption="Disable thinking for faster translations. Reasoning models think by default, which significantly slows down simple tasks."
      />
      <Choice control={control} onBlur={onBlur} name="defaultTranslateMode" label="Default Action" data={actionData} />
      <ActionModelBlock values={values} />
      <Choice control={control} onBlur={onBlur} name="defaultTargetLanguage" label="Default target language" data={languageData} />
      <Choice
        control={control}
        onBlur={onBlur}
        name="languageDetectionEngine"
        label="Language detection engine"
        data={[
          { value: 'baidu', label: 'Baidu' },
          { value: 'google', label: 'Google' },
          { value: 'bing', label: 'Bing' },
          { value: 'local', label: t('Local') },
        ]}
      />
      <Choice
        control={control}
        onBlur={onBlur}
        name="themeType"
        label="Theme"
        data={[
          { value: 'followTheSystem', label: t('Follow the System') },
          { value: 'dark', label: t('Dark') },
          { value: 'light', label: t('Light') },
        ]}
      />
      {desktop && (
        <Toggle
          control={control}
          onBlur={onBlur}
          name="enableBackgroundBlur"
          label="Window background blur"
          caption="If the window background blur effect is enabled, please ensure to set the 'Theme' to 'Follow the System', as it is currently not possible to manually switch between light and dark themes when the window background blur is active."
        />
      )}
      <FontSize control={control} onBlur={onBlur} name="fontSize" label="Font size" caption="Controls the font size of the input box and the translation text." min={8} max={40} />
      <FontSize control={control} onBlur={onBlur} name="uiFontSize" label="UI font size" caption="Controls the font size of the app interface (toolbar, menus, labels)." min={8} max={24} />
      <Toggle
        control={control}
        onBlur={onBlur}
        name="alwaysShowIcons"
        label="Show icon when text is selected"
        caption={<FieldCaption link={{ before: 'It is highly recommended to disable this feature and use the Clip Extension', label: 'Clip Extension', address: 'clipExtension', after: '' }} />}
      />
      <Toggle control={control} onBlur={onBlur} name="autoTranslate" label="Auto Translate" />
      {desktop && <Toggle control={control} onBlur={onBlur} name="restorePreviousPosition" label="Fixed Position" />}
      <Toggle control={control} onBlur={onBlur} name="selectInputElementsText" label="Enable word selection for lookup in the input field" />
      {desktop && <Toggle control={control} onBlur={onBlur} name="runAtStartup" label="Run at startup" />}
      {desktop && <Toggle control={control} onBlur={onBlur} name="hideTheIconInTheDock" label="Hide the icon in the taskbar" />}
      {desktop && <Toggle control={control} onBlur={onBlur} name="autoHideWindowWhenOutOfFocus" label="Auto hide window when out of focus" />}
      <Toggle
        control={control}
        onBlur={onBlur}
        name="useCompactLookup"
        label="Compact inline lookup mode"
        caption="When enabled, text selection translation shows a compact popup with only the translated result"
      />
      {desktop && <Toggle control={control} onBlur={onBlur} name="automaticCheckForUpdates" label="Automatic check for updates" />}
      {desktop && <Toggle control={control} onBlur={onBlur} name="disableCollectingStatistics" label="Disable collecting statistics" />}
    </Stack>
  );
}

// The proxy fields save only with the button.
function ProxyTab({ control }: { control: Control<Settings> }) {
  const { t } = useTranslation();
  const proxy = useWatch({ control, name: 'proxy' });
  const text = (name: 'proxy.server' | 'proxy.port' | 'proxy.basicAuth.username', label: string) => (
    <Controller
      control={control}
      name={name}
      render={({ field }) => (
        <TextInput data-field={name} label={t(label)} value={field.value ?? ''} onChange={(e) => field.onChange(e.currentTarget.value)} />
      )}
    />
  );
  return (
    <Stack gap="md">
      <Controller
        control={control}
        name="proxy.enabled"
        render={({ field }) => (
          <Switch data-field="proxy.enabled" label={t('Enabled')} checked={Boolean(field.value)} onChange={(e) => field.onChange(e.currentTarget.checked)} />
        )}
      />
      <Controller
        control={control}
        name="proxy.protocol"
        render={({ field }) => (
          <Select data-field="proxy.protocol" label={t('Protocol')} data={['HTTP', 'HTTPS']} value={field.value ?? 'HTTP'} allowDeselect={false} onChange={(v) => field.onChange(v)} />
        )}
      />
      {text('proxy.server', 'Server')}
      {text('proxy.port', 'Port')}
      {text('proxy.basicAuth.username', 'Username')}
      <Controller
        control={control}
        name="proxy.basicAuth.password"
        render={({ field }) => (
          <TextInput type="password" data-field="proxy.basicAuth.password" label={t('Password')} value={field.value ?? ''} onChange={(e) => field.onChange(e.currentTarget.value)} />
        )}
      />
      <Controller
        control={control}
        name="proxy.noProxy"
        render={({ field }) => (
          <Textarea data-field="proxy.noProxy" label={t('No proxy')} value={field.value ?? ''} onChange={(e) => field.onChange(e.currentTarget.value)} />
        )}
      />
      <ProxyTest proxy={proxy} />
    </Stack>
  );
}

const tabs = [
  { value: 'general', label: 'General', Icon: MdSettings },
  { value: 'proxy', label: 'Proxy', Icon: MdLanguage, desktopOnly: true },
  { value: 'tts', label: 'TTS', Icon: MdRecordVoiceOver },
  { value: 'writing', label: 'Writing', Icon: MdEdit, desktopOnly: true },
  { value: 'shortcuts', label: 'Shortcuts', Icon: MdKeyboard },
];

function Panel({ value, children }: { value: string; children: ReactNode }) {
  return (
    <Tabs.Panel value={value} keepMounted>
      {children}
    </Tabs.Panel>
  );
}

export function SettingsForm({ onSave, showFooter, openaiAPIKeyPromotionID, headerPromotionID }: SettingsFormProps) {
  const { t } = useTranslation();
  const { settings, setSettings } = useSettings();
  const form = useForm<Settings>({ resolver, shouldUnregister: false });
  const { control } = form;
  const values = useWatch({ control }) as Settings;
  const lastSaved = useRef<Settings | undefined>(undefined);
  // A "Run at startup" choice that a silent save wrote but no Save has yet
  // applied to the desktop; a reload meanwhile keeps it instead of showing
  // the entry's state, so the choice is not lost before Save.
  const pendingAutostart = useRef<boolean | undefined>(undefined);
  const { saving, run } = useSaving();
  const [tab, setTab] = useState<string | null>('general');
  const desktop = isDesktopBuild();

  const promotions = useSettingsPromotions({ apiKey: openaiAPIKeyPromotionID, header: headerPromotionID }, values.provider);

  useEffect(() => {
    trackFormEvent('screen_view', { name: 'Settings' });
  }, []);

  useEffect(() => {
    if (!settings) return;
    let current = true;
    // A save while the autostart question is out makes this load stale.
    const savedAtStart = lastSaved.current;
    void (async () => {
      let loaded = settings;
      if (isDesktopBuild()) {
        try {
          const enabled = await autostart.isEnabled();
          loaded = { ...settings, runAtStartup: pendingAutostart.current ?? enabled };
        } catch (e) {
          console.error('err', e);
        }
      }
      if (!current || lastSaved.current !== savedAtStart) return;
      if (lastSaved.current && !sameValues(form.getValues(), lastSaved.current)) return;
      lastSaved.current = loaded;
      form.reset(loaded);
    })();
    return () => {
      current = false;
    };
  }, [settings, form]);

  useEffect(() => {
    const sub = form.watch((watched, { name }) => {
      const path = openAIPathAfterChange(watched as Settings, name);
      if (path) form.setValue('apiURLPath', path);
    });
    return () => sub.unsubscribe();
  }, [form]);

  const saveOnBlur = useCallback(() => {
    const current = form.getValues();
    if (!current.apiKeys || !lastSaved.current || sameValues(current, lastSaved.current)) return;
    const written = structuredClone(current);
    if (Boolean(written.runAtStartup) !== Boolean(lastSaved.current.runAtStartup)) pendingAutostart.current = written.runAtStartup;
    lastSaved.current = written;
    saveSettings(written).catch((e: unknown) => toast.error(errorText(e)));
  }, [form]);

  const submit = form.handleSubmit((edited) =>
    run(async () => {
      const written = await saveForm(edited, {
        getSettings,
        autostart: desktop ? autostart : undefined,
        saveSettings,
        reloadThemeType: () => void reloadThemeType(),
        trackEvent: (name) => trackFormEvent(name),
        showSaved: () => toast(t('Saved'), { icon: '👍', duration: 3000 }),
        setSettings,
        onSave,
      });
      lastSaved.current = written;
      pendingAutostart.current = undefined;
      if (Boolean(form.getValues('runAtStartup')) === Boolean(edited.runAtStartup)) {
        form.setValue('runAtStartup', written.runAtStartup);
        return;
      }
      // Toggled while this Save ran: the toggle is the newer choice. It stays
      // in the form and is written as a toggle outside a Save would be, so
      // neither this Save's values nor its reload put the old state back.
      saveOnBlur();
    }).then(() => undefined),
  );

  if (!settings || !lastSaved.current) return null;
  return (
    <Box className="quolva-settings" data-settings-form="">
      <Box className="quolva-settings-header" data-tauri-drag-region="">
        <Group gap={8} px={25} pt={10}>
          <Title order={4}>Quolva Translator</Title>
          <Anchor fz={12} c="dimmed" href={serviceAddresses.releaseNotes} target="_blank">
            1.0.0
          </Anchor>
          <Box style={{ flex: 1 }} />
          <Donation />
        </Group>
        <Tabs value={tab} onChange={setTab} className="quolva-settings-tabs">
          <Tabs.List grow>
            {tabs
              .filter((tb) => desktop || !tb.desktopOnly)
              .map(({ value, label, Icon }) => (
                <Tabs.Tab key={value} value={value} leftSection={<Icon />}>
                  {t(label)}
                </Tabs.Tab>
              ))}
          </Tabs.List>
        </Tabs>
      </Box>
      {promotions.header}
      <form className="quolva-settings-body" autoComplete="off" autoCapitalize="off" onSubmit={(e) => void submit(e)}>
        <Tabs value={tab}>
          <Panel value="general">
            <GeneralTab control={control} onBlur={saveOnBlur} values={values} promotions={promotions} />
          </Panel>
          {desktop && (
            <Panel value="proxy">
              <ProxyTab control={control} />
            </Panel>
          )}
          <Panel value="tts">
            <Toggle
              control={control}
              onBlur={saveOnBlur}
              name="readSelectedWordsFromInputElementsText"
              label="Read word selection from the input field automatically"
            />
            <Text fw={500} fz="sm" mt="md">
              {t('TTS')}
            </Text>
            <Controller
              control={control}
              name="tts"
              render={({ field }) => <SpeechEditor value={field.value} onChange={field.onChange} onBlur={saveOnBlur} />}
            />
          </Panel>
          {desktop && (
            <Panel value="writing">
              <Stack gap="md">
                <Choice
                  control={control}
                  onBlur={saveOnBlur}
                  name="writingTargetLanguage"
                  label="Writing target language"
                  data={allLanguages.map((l) => ({ value: l.code, label: l.name }))}
                />
                <Hotkey
                  control={control}
                  onBlur={saveOnBlur}
                  name="writingHotkey"
                  label="Writing Hotkey"
                  caption="Press this shortcut key in the input box of any application, and the text already entered in the input box will be automatically translated into the writing target language."
                />
                <Hotkey
                  control={control}
                  onBlur={saveOnBlur}
                  name="writingNewlineHotkey"
                  label="Writing line break shortcut"
                  caption="When writing, which key should be pressed when encountering a line break?"
                />
              </Stack>
            </Panel>
          )}
          <Panel value="shortcuts">
            <Stack gap="md">
              <Hotkey control={control} onBlur={saveOnBlur} name="hotkey" label="Hotkey" />
              <Hotkey control={control} onBlur={saveOnBlur} name="displayWindowHotkey" label="Display window Hotkey" />
              {desktop && <Hotkey control={control} onBlur={saveOnBlur} name="ocrHotkey" label="OCR Hotkey" />}
              {desktop && (
                <Hotkey
                  control={control}
                  onBlur={saveOnBlur}
                  name="quickTranslatorHotkey"
                  label="Quick Translator Hotkey"
                  caption="Open a non-activating panel that auto-detects the word or sentence you are reading."
                />
              )}
            </Stack>
          </Panel>
        </Tabs>
        <Button type="submit" size="compact-sm" className="quolva-settings-save" data-settings-save="" loading={saving} leftSection={<MdSave />}>
          {t('Save')}
        </Button>
      </form>
      {showFooter && <Box className="quolva-settings-footer" />}
      {promotions.dialog}
    </Box>
  );
}
