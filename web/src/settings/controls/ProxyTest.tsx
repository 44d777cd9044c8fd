// The "Test" button of the Proxy tab and the last result it got.

import { Alert, Button, Loader, Text } from '@mantine/core';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ProxyConfig } from '../settingKeys';
import { errorText } from '../useSaving';
import { flag, testProxy, type ProxyTestResult } from './proxyTest';

type Outcome = { result: ProxyTestResult } | { error: string };

export function ProxyTest({ proxy }: { proxy: ProxyConfig | undefined }) {
  const { t } = useTranslation();
  const [running, setRunning] = useState(false);
  const [outcome, setOutcome] = useState<Outcome>();
  const busy = useRef(false);

  const run = async () => {
    if (busy.current) return;
    busy.current = true;
    setRunning(true);
    try {
      setOutcome({ result: await testProxy(proxy) });
    } catch (e) {
      setOutcome({ error: errorText(e) });
    } finally {
      busy.current = false;
      setRunning(false);
    }
  };

  return (
    <div data-proxy-test="">
      <Button size="compact-sm" variant="default" onClick={() => void run()} leftSection={running ? <Loader size={12} /> : undefined}>
        {t('Test')}
      </Button>
      {!running && outcome && 'result' in outcome && (
        <Alert color="green" my={10} title={t('Your proxy is working fine')} data-proxy-result="ok">
          <Text fz="sm">IP: {outcome.result.ip}</Text>
          <Text fz="sm">
            {t('Location')}: <span style={{ fontSize: '1em' }}>{flag(outcome.result.countryCode)}</span> {outcome.result.country}{' '}
            {outcome.result.city} {outcome.result.org}
          </Text>
          <Text fz="sm">
            {t('Time consumed')}: {outcome.result.ms}ms
          </Text>
        </Alert>
      )}
      {!running && outcome && 'error' in outcome && (
        <Alert color="red" my={10} title={t('Your proxy is not working')} data-proxy-result="failed">
          <Text fz="sm">{outcome.error}</Text>
        </Alert>
      )}
    </div>
  );
}
