// The steps of the settings form's Save, in their order. The caller wraps the
// whole run in the busy state, so a failed write of config.json ends the
// busy state and shows its error instead of leaving the button spinning.

import type { Settings } from '../settingKeys';
import type { Autostart } from '../autostart';

export interface SaveSteps {
  getSettings(): Promise<Settings>;
  // Absent outside the desktop build.
  autostart?: Autostart;
  saveSettings(values: Settings): Promise<void>;
  reloadThemeType(): void;
  trackEvent(name: string): void;
  showSaved(): void;
  setSettings(values: Settings): void;
  onSave?(before: Settings): void | Promise<unknown>;
}

// A refused autostart change is printed and the save goes on; the flag then
// holds what the desktop really has.
async function applyAutostart(values: Settings, autostart: Autostart): Promise<Settings> {
  try {
    await (values.runAtStartup ? autostart.enable() : autostart.disable());
    return { ...values, runAtStartup: await autostart.isEnabled() };
  } catch (e) {
    console.error('err', e);
    return values;
  }
}

// Answers the values as written.
export async function saveForm(values: Settings, steps: SaveSteps): Promise<Settings> {
  const before = await steps.getSettings();
  const written = steps.autostart ? await applyAutostart(values, steps.autostart) : values;
  await steps.saveSettings(written);
  if (written.themeType) steps.reloadThemeType();
  steps.trackEvent('save_settings');
  steps.showSaved();
  steps.setSettings(written);
  await steps.onSave?.(before);
  return written;
}
