// The pages that take the page frame and nothing else from the page shell.

import { ActionManagerView } from '../actions/ActionManagerView';
import { PageFrame } from '../page/PageFrame';
import { UpdaterView } from '../updater/UpdaterView';
import { PageRoot } from './PageRoot';

export const SettingsPage = () => (
  <PageFrame windowsTitlebarDisableDarkMode>
    <PageRoot label="settings" />
  </PageFrame>
);

export const ActionManagerPage = () => (
  <PageFrame>
    <PageRoot label="action_manager">
      <ActionManagerView />
    </PageRoot>
  </PageFrame>
);

export const UpdaterPage = () => (
  <PageFrame>
    <PageRoot label="updater">
      <UpdaterView />
    </PageRoot>
  </PageFrame>
);
