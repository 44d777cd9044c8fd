// The pages' view of the settings, through the page's data cache: loaded once,
// reloaded when the page regains focus or becomes visible (at most once in
// 5 s) and when the network comes back; two loads within 2 s share a result.

import { useCallback } from 'react';
import useSWR, { mutate } from 'swr';
import type { Settings } from './settingKeys';
import { getSettings } from './store';

const swrOptions = { focusThrottleInterval: 5000, dedupingInterval: 2000 };

export function useSettings() {
  const { data, isLoading, mutate: replace } = useSWR('settings', getSettings, swrOptions);
  // Replaces the cached value at once without reloading it; the file is not written.
  const setSettings = useCallback((s: Settings) => void replace(s, { revalidate: false }), [replace]);
  return { settings: data, isSettingsLoading: isLoading, setSettings };
}

const readThemeType = async () => (await getSettings()).themeType;

// `ready` turns true once the first read has finished, whether it failed or not.
export function useThemeType(): { themeType: string | undefined; ready: boolean } {
  const { data, error, isLoading } = useSWR('themeType', readThemeType, swrOptions);
  return { themeType: data, ready: !isLoading || error !== undefined };
}

// The settings page reloads the theme choice after a save.
export const reloadThemeType = () => mutate('themeType');
