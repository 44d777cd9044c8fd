// The five desktop-wide hotkeys of the settings. The native side binds none
// of its own: the translator page registers them with the global-shortcut
// plug-in when it mounts and again after every save of the settings, and
// each press invokes one command. A chord the plug-in refuses (unreadable,
// or held by another program) rejects only its own row, and that rejection
// is left for the page's handler of unhandled failures.

import { commands, events } from '../bindings';
import type { Settings } from '../settings/settingKeys';
import { getSettings } from '../settings/store';
import { globalShortcut } from '../shell';
import { isModifiersOnly } from './chords';
import { showDesktopNotification } from './desktopNotification';

type HotkeySetting = 'hotkey' | 'displayWindowHotkey' | 'ocrHotkey' | 'quickTranslatorHotkey' | 'writingHotkey';

export interface HotkeyRow {
  setting: HotkeySetting;
  press: () => Promise<void>;
  registered: string;
}

export const hotkeyRows: readonly HotkeyRow[] = [
  {
    setting: 'hotkey',
    press: commands.showTranslatorWindowWithSelectedTextCommand,
    registered: 'register hotkey success',
  },
  {
    setting: 'displayWindowHotkey',
    press: commands.showTranslatorWindowCommand,
    registered: 'register display window hotkey success',
  },
  { setting: 'ocrHotkey', press: commands.startOcr, registered: 'OCR hotkey registered' },
  {
    setting: 'quickTranslatorHotkey',
    press: commands.showQuickTranslatorWindowCommand,
    registered: 'quick translator hotkey registered',
  },
  { setting: 'writingHotkey', press: commands.writingCommand, registered: 'writing hotkey registered' },
];

// Releases the chord the row held before, then binds the row's chord of the
// current settings, if it has one.
export async function registerHotkey(row: HotkeyRow, previous?: string): Promise<void> {
  const shortcuts = globalShortcut();
  if (previous && !isModifiersOnly(previous) && (await shortcuts.isRegistered(previous)))
    await shortcuts.unregister(previous);
  const chord = (await getSettings())[row.setting];
  if (!chord) return;
  if (isModifiersOnly(chord)) {
    await showDesktopNotification('Cannot bind hotkey', 'Hotkey must contain at least one normal key: ' + chord);
    return;
  }
  if (await shortcuts.isRegistered(chord)) await shortcuts.unregister(chord);
  await shortcuts.register(chord, () => {
    row.press().catch((e) => console.error(`the command of ${row.setting} failed`, e));
  });
  console.log(row.registered);
}

// On mount without `before`; after a save with the settings as they were
// before it, whose chords are released first. The rows start at once and
// run side by side; their promises are answered for the caller to watch or
// leave alone.
export async function registerAllHotkeys(before?: Settings): Promise<Promise<void>[]> {
  if (before) await events.configUpdatedEvent.emit(null).catch((e) => console.error('config-updated-event', e));
  return hotkeyRows.map((row) => registerHotkey(row, before?.[row.setting]));
}
