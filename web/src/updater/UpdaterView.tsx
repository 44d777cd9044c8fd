// The updater window's view: the result of an update check (asked of the
// native side as the page mounts, then answered by a fresh check that the
// page requests), the release notes, and the installation of the update,
// after which the program starts again.

import { Box, Button, Progress, Text, useComputedColorScheme } from '@mantine/core';
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import appIcon from '../../../app/icons/128x128.png';
import { trackEvent } from '../analytics/trackEvent';
import { commands, events, type UpdateResult } from '../bindings';
import { dragWindow } from '../page/dragRegion';
import { checkForUpdate, currentWindow, once, relaunch, type Unlisten } from '../shell';
import { creep, creepInterval } from './creepingProgress';
import { parseReleaseNotes } from './releaseNotes';
import spinner from './spinner.svg';

const closeDelay = 7000;

function useUpdateResult() {
  const [checking, setChecking] = useState(true);
  const [result, setResult] = useState<UpdateResult | null>(null);
  useEffect(() => {
    trackEvent('screen_view', { name: 'Updater' });
    setChecking(true);
    let gone = false;
    const subscriptions: Unlisten[] = [];
    const keep = (unlisten: Unlisten) => (gone ? unlisten() : subscriptions.push(unlisten));
    void commands.getUpdateResult().then(([checked, found]) => {
      if (!checked) return;
      setResult(found);
      setChecking(false);
    });
    const answered = Promise.all([
      events.checkUpdateResultEvent.once(({ payload }) => {
        setResult(payload);
        setChecking(false);
      }),
      once<{ result: null }>('update_result', () => {
        setResult(null);
        setChecking(false);
      }),
    ]);
    // The fresh check is asked for once both of its answers are listened for.
    void answered.then((unlistens) => {
      unlistens.forEach(keep);
      if (!gone) return events.checkUpdateEvent.emit(null);
    });
    return () => {
      gone = true;
      subscriptions.forEach((unlisten) => unlisten());
    };
  }, []);
  return { checking, result };
}

// Creeps the progress on while the download runs; the download's end sets 1.
function useInstall() {
  const [installing, setInstalling] = useState(false);
  const [progress, setProgress] = useState(0);
  const shown = useRef(0);
  const show = (value: number) => {
    shown.current = value;
    setProgress(value);
  };
  const install = async () => {
    setInstalling(true);
    // A second attempt after a failed one starts from nothing again.
    show(0);
    const timer = window.setInterval(() => {
      const next = creep(shown.current);
      show(next.progress);
      if (next.stopped) window.clearInterval(timer);
    }, creepInterval);
    try {
      const update = await checkForUpdate();
      if (update) {
        await update.downloadAndInstall((e) => {
          if (e.event !== 'Finished') return;
          window.clearInterval(timer);
          show(1);
        });
      }
      await relaunch();
    } finally {
      // A failure leaves the Update button again, and no timer behind.
      window.clearInterval(timer);
      setInstalling(false);
    }
  };
  return { installing, progress, install };
}

function useClose() {
  const pending = useRef<number | undefined>(undefined);
  return async () => {
    const win = currentWindow();
    window.clearTimeout(pending.current);
    await win.hide();
    pending.current = window.setTimeout(async () => {
      // Brought up again meanwhile, the window stays.
      if (!(await win.isVisible())) await win.close();
    }, closeDelay);
  };
}

function barStyle(dark: boolean, edge: 'top' | 'bottom'): CSSProperties {
  return {
    position: 'fixed',
    left: 0,
    right: 0,
    [edge === 'top' ? 'top' : 'bottom']: 0,
    zIndex: 10,
    background: dark ? 'rgba(31, 31, 31, 0.5)' : 'rgba(255, 255, 255, 0.5)',
    backdropFilter: 'blur(10px)',
    WebkitBackdropFilter: 'blur(10px)',
    [edge === 'top' ? 'borderBottom' : 'borderTop']: '0.5px solid var(--mantine-color-default-border)',
  };
}

const CloseIcon = () => (
  <svg viewBox="0 0 24 24" width="16" height="16" fill="currentColor" aria-hidden>
    <path d="M19 6.41 17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z" />
  </svg>
);

const UpdateIcon = () => (
  <svg viewBox="0 0 24 24" width="16" height="16" fill="currentColor" aria-hidden>
    <path d="M12 16.5l4-4h-3v-9h-2v9H8l4 4zm9-13h-6v1.99h6v14.03H3V5.49h6V3.5H3c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h18c1.1 0 2-.9 2-2v-14c0-1.1-.9-2-2-2z" />
  </svg>
);

export function UpdaterView() {
  const { t } = useTranslation();
  const dark = useComputedColorScheme('light') === 'dark';
  const { checking, result } = useUpdateResult();
  const { installing, progress, install } = useInstall();
  const close = useClose();
  const percent = Math.round(progress * 100);

  return (
    <>
      <Box data-updater-header="" style={{ ...barStyle(dark, 'top'), height: 90 }} onMouseDown={dragWindow}>
        <Box style={{ height: '100%', display: 'flex', alignItems: 'center', justifyContent: 'center', gap: 8 }}>
          <img src={appIcon} width={20} height={20} alt="" draggable={false} />
          <Text fz={20} fw={700}>
            {'Quolva Translator '}
            {t('Updater')}
          </Text>
        </Box>
      </Box>
      <Box style={{ height: 90 }} />
      <Box data-updater-body="" style={{ textAlign: 'center', padding: '0 20px 20px' }}>
        {checking ? (
          <>
            <img src={spinner} width={40} alt="" draggable={false} />
            <Text>{t('Checking for the latest version ...')}</Text>
          </>
        ) : result ? (
          <Box style={{ textAlign: 'left' }}>
            <Text fz={16}>
              <b>{t('A new version is available!')}</b>{' '}
              {t('The current version is {{0}}, and the latest version is', { 0: result.currentVersion })}{' '}
              <Text span fw={700} c="green">
                {result.version}
              </Text>
              .
            </Text>
            <Text>{t('The update content:')}</Text>
            {result.body ? (
              <ul style={{ listStyleType: 'square', fontSize: 16, lineHeight: 1.8, paddingLeft: 40 }}>
                {parseReleaseNotes(result.body).map((item, i) => (
                  <li key={i}>{item}</li>
                ))}
              </ul>
            ) : null}
          </Box>
        ) : (
          <Text>{t('Congratulations! You are now using the latest version!')}</Text>
        )}
      </Box>
      <Box style={{ height: 77 }} />
      <Box
        data-updater-footer=""
        style={{ ...barStyle(dark, 'bottom'), padding: 20, display: 'flex', justifyContent: 'flex-end', alignItems: 'center', gap: 20 }}
      >
        <Button size="compact-sm" variant="default" leftSection={<CloseIcon />} onClick={() => void close()}>
          {t('Close')}
        </Button>
        {result ? (
          installing ? (
            <Progress.Root size="md" radius="xl" w={200} data-updater-progress={percent}>
              <Progress.Section value={percent}>
                <Progress.Label>{percent}%</Progress.Label>
              </Progress.Section>
            </Progress.Root>
          ) : (
            <Button size="compact-sm" leftSection={<UpdateIcon />} onClick={() => void install()}>
              {t('Update')}
            </Button>
          )
        ) : null}
      </Box>
    </>
  );
}
