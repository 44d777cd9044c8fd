// The login autostart entry of the desktop, kept by the native autostart plug-in.

import { invoke } from '../shell';

export const autostart = {
  enable: () => invoke<void>('plugin:autostart|enable'),
  disable: () => invoke<void>('plugin:autostart|disable'),
  isEnabled: () => invoke<boolean>('plugin:autostart|is_enabled'),
};

export type Autostart = typeof autostart;
