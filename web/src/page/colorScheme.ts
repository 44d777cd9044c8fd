// The theme chosen by the setting `themeType`: "followTheSystem" takes the
// desktop's colour-scheme preference; then "light" (or no value) is the light
// theme and any other value the dark one.

export type ColorScheme = 'light' | 'dark';

export function colorSchemeFor(themeType: string | undefined, system: ColorScheme): ColorScheme {
  const chosen = themeType === 'followTheSystem' ? system : themeType;
  return chosen === undefined || chosen === 'light' ? 'light' : 'dark';
}
