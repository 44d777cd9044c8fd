// Input handling of the page frame: Ctrl+, (or Command+,) for the settings
// panel.

export function isSettingsShortcut(e: KeyboardEvent): boolean {
  return e.key === ',' && (e.ctrlKey || e.metaKey);
}
