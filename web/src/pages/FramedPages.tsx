// The settings and action manager pages, which take the page frame and
// nothing else from the page shell.

import { ActionManagerView } from '../actions/ActionManagerView';
import { registerAllHotkeys } from '../hotkeys/registerHotkeys';
import { PageFrame } from '../page/PageFrame';
import { SettingsForm } from '../settings/form/SettingsForm';
import type { Settings } from '../settings/settingKeys';
import { PageRoot } from './PageRoot';

// The chords of the settings before the save are released, the new ones
// bound; a refused row is left for the page's failure hook.
const registerHotkeysAfterSave = (before: Settings) => void registerAllHotkeys(before);

export const SettingsPage = () => (
  <PageFrame windowsTitlebarDisableDarkMode speechDownloads>
    <PageRoot label="settings">
      <SettingsForm onSave={registerHotkeysAfterSave} showFooter />
    </PageRoot>
  </PageFrame>
);

export const ActionManagerPage = () => (
  <PageFrame>
    <PageRoot label="action_manager">
      <ActionManagerView />
    </PageRoot>
  </PageFrame>
);
