// The view of each window label; a label without a view renders nothing.

import type { ComponentType } from 'react';
import { InlineLookupPage, QuickTranslatorPage, ScreenshotPage, ThumbPage, WritingIndicatorPage } from './CompanionPages';
import { ActionManagerPage, SettingsPage, UpdaterPage } from './FramedPages';
import { HistoryPage } from './HistoryPage';
import { TranslatorPage } from './TranslatorPage';

export const pagesByLabel: Record<string, ComponentType> = {
  translator: TranslatorPage,
  action_manager: ActionManagerPage,
  settings: SettingsPage,
  thumb: ThumbPage,
  updater: UpdaterPage,
  screenshot: ScreenshotPage,
  history: HistoryPage,
  inline_lookup: InlineLookupPage,
  quick_translator: QuickTranslatorPage,
  writing_indicator: WritingIndicatorPage,
};
