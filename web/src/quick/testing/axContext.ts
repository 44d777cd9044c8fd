// An accessibility context with no text and no application, with the fields a test sets.

import type { AxContext } from '../../bindings';

export const axContext = (fields: Partial<AxContext>): AxContext => ({
  focusedText: '',
  focusedRole: '',
  selectedText: '',
  hoveredText: '',
  hoveredRole: '',
  appName: '',
  appBundleId: '',
  mouseX: 0,
  mouseY: 0,
  paragraphs: [],
  truncated: false,
  ...fields,
});
