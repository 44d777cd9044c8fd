// The updater window's page: the updater view in the page frame. A module of
// its own, so that the updater window, which the first update check may open
// beside the translator, loads neither the settings form nor the action
// manager.

import { PageFrame } from '../page/PageFrame';
import { UpdaterView } from '../updater/UpdaterView';
import { PageRoot } from './PageRoot';

export const UpdaterPage = () => (
  <PageFrame>
    <PageRoot label="updater">
      <UpdaterView />
    </PageRoot>
  </PageFrame>
);
