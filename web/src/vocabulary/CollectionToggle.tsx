// The button that adds a word to the collection or removes it, beside a
// dictionary answer and beside a word of the review panel.

import { ActionIcon, Tooltip } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import MdBookmarkAdd from 'md-icon:MdBookmarkAdd';
import MdBookmarkRemove from 'md-icon:MdBookmarkRemove';

export function CollectionToggle({ collected, testId, onToggle }: { collected: boolean; testId: string; onToggle: () => void }) {
  const { t } = useTranslation();
  const label = t(collected ? 'Remove from collection' : 'Add to collection');
  return (
    <Tooltip label={label}>
      <ActionIcon
        variant="subtle"
        color={collected ? 'yellow' : 'gray'}
        size="sm"
        ml={4}
        aria-label={label}
        data-testid={testId}
        data-collected={collected || undefined}
        onClick={onToggle}
      >
        {collected ? <MdBookmarkRemove /> : <MdBookmarkAdd />}
      </ActionIcon>
    </Tooltip>
  );
}
