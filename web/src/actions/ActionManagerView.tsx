// The action manager window's view: the actions in their order, each row
// dragged by its handle to a new place (every action then stored with its new
// `idx`), updated in the edit dialog or deleted after a confirmation. Every
// change is announced with "refresh-actions".

import { closestCenter, DndContext, KeyboardSensor, PointerSensor, useSensor, useSensors, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { ActionIcon, Badge, Box, Button, Group, Image, Modal, Stack, Text, Title } from '@mantine/core';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import MdDragIndicator from 'md-icon:MdDragIndicator';
import appIcon from '../../../app/icons/32x32.png';
import { trackEvent } from '../analytics/trackEvent';
import { actionService, useActions } from '../db';
import { NamedIcon } from '../icons/NamedIcon';
import { dragWindowFrom } from '../page/windowDrag';
import type { Action } from '../prompts';
import { useSettings } from '../settings/useSettings';
import { ActionEditDialog, announceActionChange } from './ActionEditDialog';
import { isBuiltIn } from './actionForm';
import { createdAtText } from './createdAt';
import { reorderedActions } from './reorder';

const twoLines = { display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', maxWidth: 400 } as const;

interface RowProps {
  action: Action;
  onUpdate: (action: Action) => void;
  onDelete: (action: Action) => void;
}

function ActionRow({ action, onUpdate, onDelete }: RowProps) {
  const { t } = useTranslation();
  const [hovered, setHovered] = useState(false);
  const sortable = useSortable({ id: action.id as number });
  const builtIn = isBuiltIn(action);
  return (
    <Group ref={sortable.setNodeRef} wrap="nowrap" align="flex-start" p="xs" data-testid="action-row" data-id={action.id}
      onMouseEnter={() => setHovered(true)} onMouseLeave={() => setHovered(false)}
      style={{ transform: CSS.Transform.toString(sortable.transform), transition: sortable.transition,
        borderBottom: '1px solid var(--mantine-color-default-border)', background: 'var(--mantine-color-body)' }}>
      <ActionIcon variant="subtle" data-testid="action-handle" aria-label={t('Drag')} style={{ cursor: 'grab' }}
        {...sortable.attributes} {...sortable.listeners}>
        <MdDragIndicator />
      </ActionIcon>
      <Stack gap={2} style={{ flex: 1, minWidth: 0 }}>
        <Group gap={6}>
          {action.icon && <NamedIcon name={action.icon} size={16} />}
          <Text fw={600} data-testid="action-name">{builtIn ? t(action.name) : action.name}</Text>
          {builtIn && <Badge size="xs" variant="light">{t('built-in')}</Badge>}
        </Group>
        {action.rolePrompt && <Text size="xs" c="dimmed" style={twoLines}>{action.rolePrompt}</Text>}
        {action.commandPrompt && <Text size="xs" c="dimmed" style={twoLines}>{action.commandPrompt}</Text>}
        {action.provider && (
          <Badge size="sm" variant="outline" style={{ textTransform: 'none' }}>
            {action.provider}
            {action.apiModel ? ` / ${action.apiModel}` : ''}
          </Badge>
        )}
        <Text size="xs" c="dimmed">{t('Created at')} {createdAtText(action.createdAt)}</Text>
      </Stack>
      <Group gap={4} style={{ visibility: hovered ? 'visible' : 'hidden' }}>
        <Button size="xs" variant="default" data-testid="action-update" onClick={() => onUpdate(action)}>{t('Update')}</Button>
        <Button size="xs" color="red" variant="light" data-testid="action-delete" disabled={builtIn} onClick={() => onDelete(action)}>
          {t('Delete')}
        </Button>
      </Group>
    </Group>
  );
}

function DeleteConfirmation({ action, onClose }: { action: Action | undefined; onClose: () => void }) {
  const { t } = useTranslation();
  const confirm = async () => {
    try {
      if (action?.id !== undefined) await actionService.delete(action.id);
      onClose();
      announceActionChange();
    } catch (error) {
      console.error('deleting the action failed:', error);
    }
  };
  return (
    <Modal opened={action !== undefined} onClose={onClose} title={t('Delete sth', { 0: t('Action') })} centered>
      <Text>{t('Are you sure to delete sth?', { 0: `${t('Action')} ${action?.name ?? ''}` })}</Text>
      <Group justify="flex-end" mt="md">
        <Button variant="default" onClick={onClose}>{t('Cancel')}</Button>
        <Button color="red" data-testid="action-delete-confirm" onClick={() => void confirm()}>{t('Ok')}</Button>
      </Group>
    </Modal>
  );
}

async function storeOrder(actions: Action[], from: number, to: number) {
  try {
    await actionService.bulkPut(reorderedActions(actions, from, to));
    announceActionChange();
  } catch (error) {
    console.error('storing the order of the actions failed:', error);
  }
}

export function ActionManagerView() {
  const { t } = useTranslation();
  const { settings } = useSettings();
  const actions = useActions() ?? [];
  const [editing, setEditing] = useState<{ action: Action | undefined }>();
  const [deleting, setDeleting] = useState<Action>();
  const sensors = useSensors(useSensor(PointerSensor), useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }));
  useEffect(() => trackEvent('screen_view', { name: 'ActionManager' }), []);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (!over || active.id === over.id) return;
    const from = actions.findIndex((a) => a.id === active.id);
    const to = actions.findIndex((a) => a.id === over.id);
    if (from >= 0 && to >= 0) void storeOrder(actions, from, to);
  };

  return (
    <Box>
      <Group justify="space-between" p="md" onMouseDown={(e) => dragWindowFrom(e, 'Failed to drag action manager window')}
        style={{ background: settings?.enableBackgroundBlur ? 'transparent' : undefined }}>
        <Group gap="xs">
          <Image src={appIcon} w={24} h={24} alt="" />
          <Title order={3}>{t('Action Manager')}</Title>
        </Group>
        <Button data-testid="action-create" onClick={() => setEditing({ action: undefined })}>{t('Create')}</Button>
      </Group>
      <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
        <SortableContext items={actions.map((a) => a.id as number)} strategy={verticalListSortingStrategy}>
          <Box data-testid="action-list">
            {actions.map((action) => (
              <ActionRow key={action.id} action={action} onUpdate={(a) => setEditing({ action: a })} onDelete={setDeleting} />
            ))}
          </Box>
        </SortableContext>
      </DndContext>
      <ActionEditDialog opened={editing !== undefined} action={editing?.action} onClose={() => setEditing(undefined)} />
      <DeleteConfirmation action={deleting} onClose={() => setDeleting(undefined)} />
    </Box>
  );
}
