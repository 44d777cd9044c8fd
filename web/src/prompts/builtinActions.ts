// The action record of the browser database's `action` table, and the five
// built-in actions every installation has, in the order in which a missing
// one is added at the end of the list. A built-in action is one with a `mode`.

export type BuiltinMode = 'translate' | 'polishing' | 'summarize' | 'analyze' | 'explain-code';

export type OutputRenderingFormat = 'text' | 'markdown' | 'latex';

export type ThinkingLevel = 'low' | 'medium' | 'high';

export interface Action {
  id?: number;
  idx?: number;
  name: string;
  mode?: BuiltinMode;
  icon?: string;
  rolePrompt?: string;
  commandPrompt?: string;
  outputRenderingFormat?: OutputRenderingFormat;
  provider?: string;
  apiModel?: string;
  thinking?: boolean;
  thinkingLevel?: ThinkingLevel;
  createdAt?: string;
  updatedAt?: string;
}

export const builtinActions: readonly Required<Pick<Action, 'name' | 'mode' | 'icon'>>[] = [
  { name: 'Translate', mode: 'translate', icon: 'MdOutlineGTranslate' },
  { name: 'Polishing', mode: 'polishing', icon: 'MdPalette' },
  { name: 'Summarize', mode: 'summarize', icon: 'MdOutlineSummarize' },
  { name: 'Analyze', mode: 'analyze', icon: 'MdOutlineAnalytics' },
  { name: 'Explain Code', mode: 'explain-code', icon: 'MdCode' },
];
