// The history window's page; its window comes back where and as large as the user left it.

import { HistoryView } from '../history/HistoryView';
import { PageFrame } from '../page/PageFrame';
import { useWindowState } from '../page/useWindowState';
import { PageRoot } from './PageRoot';

export function HistoryPage() {
  useWindowState({ position: true, size: true, show: true });
  return (
    <PageFrame>
      <PageRoot label="history">
        <HistoryView />
      </PageRoot>
    </PageFrame>
  );
}
