// The history window's view: past translations, newest first, narrowed while
// the user types, by favourites and by action; an entry goes back to the
// translator window through "history:restore", which every window hears.

import { ActionIcon, Box, Button, Card, Checkbox, CloseButton, Divider, Group, Modal, Select, Stack, Text, TextInput, Title, Tooltip } from '@mantine/core';
import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import MdContentCopy from 'md-icon:MdContentCopy';
import MdDelete from 'md-icon:MdDelete';
import MdRestore from 'md-icon:MdRestore';
import MdStar from 'md-icon:MdStar';
import MdStarBorder from 'md-icon:MdStarBorder';
import { toast } from 'sonner';
import { trackEvent } from '../analytics/trackEvent';
import { historyService, useActions, useHistory, type HistoryListOptions, type HistoryRecord } from '../db';
import type { Action } from '../prompts';
import { dragWindowFrom } from '../page/windowDrag';
import { currentWindow, emit } from '../shell';
import { actionFilterValue, actionForRecord, filterByAction } from './historyActions';
import { entryTime } from './entryTime';

const allActions = 'all';

function logFailure(what: string) {
  return (error: unknown) => console.error(what, error);
}

async function copyAnswer(text: string, t: (key: string) => string) {
  try {
    if (!navigator.clipboard) throw new Error('Clipboard API unavailable');
    await navigator.clipboard.writeText(text);
    toast(t('Copy to clipboard'), { icon: '👏', duration: 3000 });
  } catch (error) {
    console.error(error);
    toast(t('Copy failed'), { icon: '⚠️', duration: 3000 });
  }
}

export function restoreEntry(record: HistoryRecord): void {
  emit('history:restore', record).catch(logFailure('restoring the history entry failed:'));
}

function HistoryEntry({ record, actions }: { record: HistoryRecord; actions: Action[] }) {
  const { t } = useTranslation();
  const action = actionForRecord(actions, record);
  const id = record.id as number;
  const stop = (e: MouseEvent) => e.stopPropagation();
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.target !== e.currentTarget || (e.key !== 'Enter' && e.key !== ' ')) return;
    e.preventDefault();
    restoreEntry(record);
  };
  return (
    <Card withBorder padding="sm" tabIndex={0} role="button" data-testid="history-entry" data-id={id}
      style={{ cursor: 'pointer' }} onClick={() => restoreEntry(record)} onKeyDown={onKeyDown}>
      <Group justify="space-between" wrap="nowrap" onClick={stop}>
        <Text size="xs" c="dimmed">
          {entryTime(record.updatedAt as number)}
          {action ? ` · ${action.mode ? t(action.name) : action.name}` : ''}
        </Text>
        <Group gap={4} wrap="nowrap">
          <Tooltip label={record.favorite ? t('Remove from favorites') : t('Add to favorites')}>
            <ActionIcon variant="subtle" data-testid="history-favorite" aria-pressed={!!record.favorite}
              aria-label={record.favorite ? t('Remove from favorites') : t('Add to favorites')}
              onClick={() => historyService.updateFavorite(id, !record.favorite).catch(logFailure('marking the entry failed:'))}>
              {record.favorite ? <MdStar /> : <MdStarBorder />}
            </ActionIcon>
          </Tooltip>
          <Tooltip label={t('Restore')}>
            <ActionIcon variant="subtle" data-testid="history-restore" aria-label={t('Restore')} onClick={() => restoreEntry(record)}>
              <MdRestore />
            </ActionIcon>
          </Tooltip>
          <Tooltip label={t('Copy to clipboard')}>
            <ActionIcon variant="subtle" aria-label={t('Copy to clipboard')} onClick={() => void copyAnswer(record.translatedText, t)}>
              <MdContentCopy />
            </ActionIcon>
          </Tooltip>
          <Tooltip label={t('Delete')}>
            <ActionIcon variant="subtle" color="red" data-testid="history-delete" aria-label={t('Delete')}
              onClick={() => historyService.delete(id).catch(logFailure('deleting the entry failed:'))}>
              <MdDelete />
            </ActionIcon>
          </Tooltip>
        </Group>
      </Group>
      <Text size="xs" fw={600} mt="xs">{t('Original Text')}</Text>
      <Text size="sm" style={{ whiteSpace: 'pre-wrap' }} data-testid="history-text">{record.text}</Text>
      <Divider my="xs" />
      <Text size="xs" fw={600}>{t('Translation')}</Text>
      <Text size="sm" style={{ whiteSpace: 'pre-wrap' }} data-testid="history-translation">{record.translatedText}</Text>
    </Card>
  );
}


export function HistoryView() {
  const { t } = useTranslation();
  const [search, setSearch] = useState('');
  const [favoritesOnly, setFavoritesOnly] = useState(false);
  const [filter, setFilter] = useState(allActions);
  const [confirmClear, setConfirmClear] = useState(false);
  const searchField = useRef<HTMLInputElement>(null);
  const actions = useActions() ?? [];
  const options: HistoryListOptions = { search, favoritesOnly, limit: 200, ...filterByAction(actions, filter) };
  const records = useHistory(options) ?? [];

  useEffect(() => {
    trackEvent('screen_view', { name: 'History' });
    const timer = setTimeout(() => searchField.current?.focus(), 120);
    return () => clearTimeout(timer);
  }, []);

  const actionChoices = [
    { value: allActions, label: t('All Actions') },
    ...actions.map((a) => ({ value: actionFilterValue(a), label: a.mode ? t(a.name) : a.name })),
  ];
  const close = () => currentWindow().close().catch(logFailure('closing the history window failed:'));
  const clear = () => {
    setConfirmClear(false);
    historyService.clear().catch(logFailure('clearing the history failed:'));
  };

  return (
    <Box style={{ display: 'flex', flexDirection: 'column', height: '100vh' }}>
      <Box p="md" onMouseDown={(e) => dragWindowFrom(e, 'Failed to drag history window')} style={{ flex: 'none' }}>
        <Title order={3} data-testid="history-title">
          {t('History')}
          {records.length > 0 ? ` (${records.length})` : ''}
        </Title>
        <Text size="sm" c="dimmed">{t('Browse, search, and restore translation entries.')}</Text>
        <Group mt="sm" gap="sm">
          <TextInput ref={searchField} data-testid="history-search" placeholder={t('Search History')} value={search}
            onChange={(e) => setSearch(e.currentTarget.value)} style={{ flex: 1 }}
            rightSection={search ? <CloseButton size="sm" aria-label={t('Clear')} onClick={() => setSearch('')} /> : null} />
          <Select w={220} data={actionChoices} value={filter} allowDeselect={false} data-testid="history-action-filter"
            onChange={(value) => setFilter(value ?? allActions)} />
          <Checkbox data-testid="history-favorites-only" label={t('Favorites Only')} checked={favoritesOnly}
            onChange={(e) => setFavoritesOnly(e.currentTarget.checked)} />
        </Group>
      </Box>
      <Box px="md" style={{ flex: 1, overflowY: 'auto' }} data-testid="history-list">
        {records.length === 0 ? (
          <Text c="dimmed" ta="center" mt="xl">{t('No History Yet')}</Text>
        ) : (
          <Stack gap="sm" pb="md">
            {records.map((record) => <HistoryEntry key={record.id} record={record} actions={actions} />)}
          </Stack>
        )}
      </Box>
      <Group p="md" justify="flex-end" style={{ flex: 'none' }}>
        <Button variant="default" onClick={close}>{t('Close')}</Button>
        <Button color="red" data-testid="history-clear" disabled={records.length === 0} onClick={() => setConfirmClear(true)}>
          {t('Clear History')}
        </Button>
      </Group>
      <Modal opened={confirmClear} onClose={() => setConfirmClear(false)} title={t('Clear History')} centered>
        <Text>{t('Clear All History?')}</Text>
        <Group justify="flex-end" mt="md">
          <Button variant="default" onClick={() => setConfirmClear(false)}>{t('Cancel')}</Button>
          <Button color="red" data-testid="history-clear-confirm" onClick={clear}>{t('Ok')}</Button>
        </Group>
      </Modal>
    </Box>
  );
}
