// The translator's header: the source selector, the swap button and the
// target selector, then as many action buttons as the width allows (the
// rest in the more-actions menu, which also opens the action manager).

import { ActionIcon, Box, Button, Group, Menu, NativeSelect, Text, Tooltip } from '@mantine/core';
import { useEffect, useRef, useState, type CSSProperties, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import MdMoreHoriz from 'md-icon:MdMoreHoriz';
import MdSwapHoriz from 'md-icon:MdSwapHoriz';
import { commands } from '../../bindings';
import { NamedIcon } from '../../icons/NamedIcon';
import { sourceLanguages, targetLanguages } from '../../lang';
import type { Action } from '../../prompts';
import type { TranslatorSession, TranslatorSnapshot } from '../translatorSession';
import { INITIAL_ACTIONS, rawActionCount, splitActions, visibleActionCount } from './actionCount';

const sourceOptions = sourceLanguages.map((l) => ({ value: l.code, label: l.name }));
const targetOptions = targetLanguages.map((l) => ({ value: l.code, label: l.name }));
export const SELECTED_ACTION_CLASS = '__tarvik-activate-action';
const RECOUNT_DELAY_MS = 300;

// The number of action buttons, recounted 300 ms after a change of the
// measured widths or of the selection.
function useActionCount(
  header: RefObject<HTMLElement | null>,
  languages: RefObject<HTMLElement | null>,
  actionGroup: RefObject<HTMLElement | null>,
  selectedId: number | undefined,
  logoShown: boolean,
) {
  const [count, setCount] = useState(INITIAL_ACTIONS);
  const [productNameShown, setProductNameShown] = useState(true);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const recount = () => {
      if (!header.current || !languages.current) return;
      const selected = header.current.querySelector<HTMLElement>(`.${SELECTED_ACTION_CLASS}`);
      const widths = {
        header: header.current.clientWidth,
        languageGroup: languages.current.offsetWidth,
        logoShown,
        selectedButton: selectedId === undefined ? undefined : (selected?.offsetWidth ?? null),
      };
      setProductNameShown(rawActionCount(widths) > 0);
      setCount(visibleActionCount(widths));
    };
    const schedule = () => {
      clearTimeout(timer);
      timer = setTimeout(recount, RECOUNT_DELAY_MS);
    };
    const observer = new ResizeObserver(schedule);
    for (const el of [header.current, languages.current, actionGroup.current]) if (el) observer.observe(el);
    schedule();
    return () => {
      clearTimeout(timer);
      observer.disconnect();
    };
  }, [header, languages, actionGroup, selectedId, logoShown]);
  return { count, productNameShown };
}

interface HeaderProps {
  session: TranslatorSession;
  view: TranslatorSnapshot;
  showLogo?: boolean;
  // The header is fixed to the window; it stands below the top padding the page gives the view.
  top?: CSSProperties['top'];
  onSwapped: () => void;
}

export function TranslatorHeader({ session, view, showLogo = false, top, onSwapped }: HeaderProps) {
  const { t } = useTranslation();
  const header = useRef<HTMLElement>(null);
  const languages = useRef<HTMLDivElement>(null);
  const actionGroup = useRef<HTMLDivElement>(null);
  const selected = view.selectedAction;
  const { count, productNameShown } = useActionCount(header, languages, actionGroup, selected?.id, showLogo);
  const { shown, menu } = splitActions(view.actions, selected, count);
  const mode = selected?.mode;

  const label = (action: Action) => (action.mode ? t(action.name) : action.name);
  const isSelected = (action: Action) => selected?.id === action.id;
  const choose = (action: Action) => void session.pickAction(action);

  return (
    <Box component="header" ref={header} className="quolva-translator-header" data-translator-header="" style={{ top }}>
      {showLogo ? (
        <Group gap={6} wrap="nowrap" className="quolva-logo">
          {productNameShown && <Text fw={700}>Quolva Translator</Text>}
        </Group>
      ) : (
        <Box className="quolva-header-spacer" />
      )}
      <Group ref={languages} gap={4} wrap="nowrap" data-language-group="">
        <NativeSelect
          data-testid="translator-source"
          size="xs"
          miw={110}
          data={sourceOptions}
          value={view.sourceLang || sourceOptions[0].value}
          onChange={(e) => session.chooseSource(e.currentTarget.value)}
          disabled={mode === 'explain-code'}
        />
        <Tooltip label={t('Exchange')}>
          <ActionIcon
            data-testid="translator-swap"
            variant="subtle"
            color="gray"
            aria-label={t('Exchange')}
            onClick={() => {
              session.swap();
              onSwapped();
            }}
          >
            <MdSwapHoriz />
          </ActionIcon>
        </Tooltip>
        <NativeSelect
          data-testid="translator-target"
          size="xs"
          miw={110}
          data={targetOptions}
          value={view.targetLang || targetOptions[0].value}
          onChange={(e) => session.chooseTarget(e.currentTarget.value)}
          disabled={mode === 'polishing'}
        />
      </Group>
      <Group ref={actionGroup} gap={4} wrap="nowrap" data-action-group="">
        {shown.map((action) => (
          <Tooltip key={action.id} label={label(action)}>
            <Button
              data-testid={`action-button-${action.id}`}
              data-selected={isSelected(action) || undefined}
              className={isSelected(action) ? SELECTED_ACTION_CLASS : undefined}
              variant={isSelected(action) ? 'light' : 'subtle'}
              color={isSelected(action) ? undefined : 'gray'}
              size="xs"
              px={isSelected(action) ? 8 : 6}
              leftSection={<NamedIcon name={action.icon} />}
              styles={{ section: isSelected(action) ? undefined : { marginInlineEnd: 0 } }}
              aria-label={label(action)}
              onClick={() => choose(action)}
            >
              {isSelected(action) && (
                <Text span size="xs" maw={100} truncate="end">
                  {label(action)}
                </Text>
              )}
            </Button>
          </Tooltip>
        ))}
        <Menu trigger="hover" position="bottom-end" withinPortal>
          <Menu.Target>
            <ActionIcon data-testid="translator-more-actions" variant="subtle" color="gray" aria-label="more actions">
              <MdMoreHoriz />
            </ActionIcon>
          </Menu.Target>
          <Menu.Dropdown>
            {menu.map((action) => (
              <Menu.Item
                key={action.id}
                data-testid={`action-menu-${action.id}`}
                leftSection={<NamedIcon name={action.icon} />}
                color={isSelected(action) ? 'blue' : undefined}
                onClick={() => choose(action)}
              >
                {label(action)}
              </Menu.Item>
            ))}
            {menu.length > 0 && <Menu.Divider />}
            <Menu.Item onClick={() => void commands.showActionManagerWindow().catch((e: unknown) => console.error(e))}>
              {t('Action Manager')}
            </Menu.Item>
          </Menu.Dropdown>
        </Menu>
      </Group>
    </Box>
  );
}
