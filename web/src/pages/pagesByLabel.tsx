// The view of each window label; a label without a view renders nothing.
// Each view is a chunk of its own that its window alone loads: every window
// runs the same page, and the windows that start with the program (thumb and
// translator) need not parse and keep the others' modules.

import { lazy, type ComponentType } from 'react';

function view<M>(load: () => Promise<M>, name: keyof M): ComponentType {
  return lazy(() => load().then((module) => ({ default: module[name] as ComponentType })));
}

export const pagesByLabel: Record<string, ComponentType> = {
  translator: view(() => import('./TranslatorPage'), 'TranslatorPage'),
  action_manager: view(() => import('./FramedPages'), 'ActionManagerPage'),
  settings: view(() => import('./FramedPages'), 'SettingsPage'),
  thumb: view(() => import('./CompanionPages'), 'ThumbPage'),
  updater: view(() => import('./UpdaterPage'), 'UpdaterPage'),
  screenshot: view(() => import('./CompanionPages'), 'ScreenshotPage'),
  history: view(() => import('./HistoryPage'), 'HistoryPage'),
  inline_lookup: view(() => import('./CompanionPages'), 'InlineLookupPage'),
  quick_translator: view(() => import('./CompanionPages'), 'QuickTranslatorPage'),
  writing_indicator: view(() => import('./CompanionPages'), 'WritingIndicatorPage'),
};
