// The component kit's styling engine with its class-name prefix and the stock
// light or dark theme that `themeType` chooses, following the desktop's
// colour scheme live. Nothing is shown until the first settings read ends.

import { createTheme, MantineProvider } from '@mantine/core';
import { useColorScheme } from '@mantine/hooks';
import type { ReactNode } from 'react';
import { useThemeType } from '../settings/useSettings';
import { colorSchemeFor } from './colorScheme';

export const CLASS_NAMES_PREFIX = '__tarvik-quolva-translator';

const stockTheme = createTheme({});

export function ThemeProvider({ children }: { children: ReactNode }) {
  const { themeType, ready } = useThemeType();
  const system = useColorScheme(undefined, { getInitialValueInEffect: false });
  if (!ready) return null;
  return (
    <MantineProvider
      theme={stockTheme}
      classNamesPrefix={CLASS_NAMES_PREFIX}
      forceColorScheme={colorSchemeFor(themeType, system)}
    >
      {children}
    </MantineProvider>
  );
}
