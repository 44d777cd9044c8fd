// The footer: the settings toggle, back and forward while a move is
// possible, the service and model that answer, the update button while an
// update is known, and the history window.

import { Button, Group, Text, Tooltip } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { ReactNode } from 'react';
import MdArrowBack from 'md-icon:MdArrowBack';
import MdArrowForward from 'md-icon:MdArrowForward';
import MdHistory from 'md-icon:MdHistory';
import MdSettings from 'md-icon:MdSettings';
import { commands } from '../../bindings';
import type { DotColour } from '../../promotions/useTranslatorPromotionDot';
import type { Settings } from '../../settings/settingKeys';
import type { TranslatorSession, TranslatorSnapshot } from '../translatorSession';
import { ProviderIcon } from '../../icons/ProviderIcon';

interface FooterProps {
  session: TranslatorSession;
  view: TranslatorSnapshot;
  settings?: Settings;
  settingsOpen: boolean;
  // A promotion waits in the settings.
  promotionDot?: DotColour;
  onToggleSettings: () => void;
}

const report = (e: unknown) => console.error(e);

// The service, model and thinking note of the "Powered by" line.
export function poweredBy(view: Pick<TranslatorSnapshot, 'selectedAction' | 'state'>, settings?: Settings) {
  const action = view.selectedAction;
  const provider = action?.provider || settings?.provider || '';
  const model = action?.apiModel || view.state.engineModel || '';
  const thinking = provider === 'Claude' && (action?.thinking ?? settings?.claudeThinking ?? false);
  return { provider, model, thinking };
}

// One step through the view's history, back or forward.
function HistoryStep(props: { label: string; testId: string; disabled: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <Tooltip label={props.label}>
      <Button
        data-testid={props.testId}
        size="compact-xs"
        variant="subtle"
        color="gray"
        aria-label={props.label}
        disabled={props.disabled}
        onClick={props.onClick}
      >
        {props.children}
      </Button>
    </Tooltip>
  );
}

export function TranslatorFooter({ session, view, settings, settingsOpen, promotionDot, onToggleSettings }: FooterProps) {
  const { t } = useTranslation();
  const { provider, model, thinking } = poweredBy(view, settings);
  const update = view.updateResult;
  return (
    <Group component="footer" className="quolva-translator-footer" justify="space-between" wrap="nowrap" gap="xs">
      <Group gap={4} wrap="nowrap">
        <Tooltip label={settingsOpen ? t('Go to Translator') : t('Go to Settings')}>
          <Button
            data-testid="translator-settings"
            size="compact-xs"
            variant="subtle"
            color="gray"
            leftSection={settingsOpen ? <MdArrowBack /> : <MdSettings />}
            onClick={onToggleSettings}
            className="quolva-settings-button"
          >
            {settingsOpen ? t('Go back') : t('Go to Settings')}
            {promotionDot && <span className="quolva-promotion-dot" data-promotion-dot={promotionDot} />}
          </Button>
        </Tooltip>
        {(view.canBack || view.canForward) && (
          <>
            <HistoryStep label={t('Back')} testId="translator-back" disabled={!view.canBack} onClick={() => session.back()}>
              <MdArrowBack />
            </HistoryStep>
            <HistoryStep label={t('Forward')} testId="translator-forward" disabled={!view.canForward} onClick={() => session.forward()}>
              <MdArrowForward />
            </HistoryStep>
          </>
        )}
      </Group>
      <Text size="xs" c="dimmed" truncate="end" data-testid="translator-powered-by">
        {t('Powered by')} <ProviderIcon provider={provider} /> {provider}
        {model && ` ${model}`}
        {thinking && t(' · Thinking Mode')}
      </Text>
      <Group gap={4} wrap="nowrap">
        {update && (
          <Tooltip label={`${t('A new version is available!')} ${update.version}`}>
            <Button
              data-testid="translator-update"
              size="compact-xs"
              variant="light"
              onClick={() => void commands.showUpdaterWindow().catch(report)}
            >
              {t('Update')} v{update.version}
            </Button>
          </Tooltip>
        )}
        <Button
          data-testid="translator-history"
          size="compact-xs"
          variant="subtle"
          color="gray"
          leftSection={<MdHistory />}
          onClick={() => void commands.showHistoryWindow().catch(report)}
        >
          {t('History')}
        </Button>
      </Group>
    </Group>
  );
}
