// The icon field of the edit dialog: a button with the current icon that
// opens a panel with a search and a grid of the whole icon set, ten 40 px
// cells a row, of which only the rows in view are drawn.

import { ActionIcon, Box, Button, Group, Paper, TextInput, UnstyledButton } from '@mantine/core';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { iconNamesMatching, iconRows, loadIconSet, type Icon } from '../icons/iconSet';
import { NamedIcon } from '../icons/NamedIcon';

const columns = 10;
const cell = 40;

function IconGrid({ set, search, value, onPick }: { set: Record<string, Icon>; search: string; value: string; onPick: (name: string) => void }) {
  const rows = useMemo(() => iconRows(iconNamesMatching(Object.keys(set).filter((name) => name.startsWith('Md')), search), columns), [set, search]);
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({ count: rows.length, getScrollElement: () => scroller.current, estimateSize: () => cell, overscan: 4 });
  return (
    <Box ref={scroller} w={400} h={250} style={{ overflowY: 'auto' }} data-testid="icon-grid" data-rows={rows.length}>
      <Box style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
        {virtualizer.getVirtualItems().map((row) => (
          <Box key={row.key} data-testid="icon-row" style={{ position: 'absolute', top: row.start, height: cell, display: 'flex' }}>
            {(rows[row.index] ?? []).map((name) => {
              const Shown = set[name] as Icon;
              return (
                <UnstyledButton key={name} title={name} data-icon={name} onClick={() => onPick(name)}
                  w={cell} h={cell} style={{ display: 'flex', alignItems: 'center', justifyContent: 'center', borderRadius: 4,
                    background: name === value ? 'var(--mantine-primary-color-filled)' : undefined,
                    color: name === value ? 'var(--mantine-primary-color-contrast)' : undefined }}>
                  <Shown size={20} />
                </UnstyledButton>
              );
            })}
          </Box>
        ))}
      </Box>
    </Box>
  );
}

export function IconPicker({ value, onChange }: { value: string; onChange: (name: string) => void }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState('');
  const [search, setSearch] = useState('');
  const [set, setSet] = useState<Record<string, Icon>>();
  useEffect(() => {
    if (!open || set) return;
    loadIconSet()
      .then(setSet)
      .catch((e: unknown) => console.error('loading the icons failed:', e));
  }, [open, set]);
  return (
    <Box>
      <ActionIcon variant="default" size="lg" data-testid="icon-picker" aria-label={value} onClick={() => setOpen((o) => !o)}>
        <NamedIcon name={value} size={20} />
      </ActionIcon>
      {open && (
        <Paper withBorder p="xs" mt="xs" w={422}>
          <Group gap="xs" mb="xs">
            <TextInput w={200} placeholder={t('Search Icon')} value={typed} data-testid="icon-search"
              onChange={(e) => setTyped(e.currentTarget.value)}
              onKeyDown={(e) => {
                if (e.key !== 'Enter') return;
                e.preventDefault();
                setSearch(typed);
              }} />
            <Button variant="default" onClick={() => setSearch(typed)}>{t('Search')}</Button>
          </Group>
          {set && (
            <IconGrid set={set} search={search} value={value} onPick={(name) => {
              onChange(name);
              setOpen(false);
            }} />
          )}
        </Paper>
      )}
    </Box>
  );
}
