// The thinking configuration of a Gemini request, from the model id, the
// thinking switch and what the model listing said about the model: newer
// models take a thinking level, the 2.x generation a token budget.

export type ThinkingConfig = { thinkingLevel: string } | { thinkingBudget: number } | Record<string, never>;

// `capable` is undefined while the model was never listed.
export function thinkingConfig(
  model: string,
  thinkingOn: boolean,
  capable: boolean | undefined,
): ThinkingConfig | undefined {
  if (capable === false) return undefined;
  const id = model.toLowerCase();
  const gemma = id.startsWith('gemma-');
  const versionText = /^gemini-(\d+(?:\.\d+)?)/.exec(id)?.[1];
  const version = versionText === undefined ? undefined : Number(versionText);
  const levelModel =
    gemma || id.includes('robotics-er-2') || id.endsWith('-latest') || (version !== undefined && version >= 3);
  const budgetModel = version !== undefined && version < 3;
  if (thinkingOn) {
    if (gemma) return { thinkingLevel: 'high' };
    if (levelModel) return {};
    if (budgetModel) return { thinkingBudget: -1 };
    return undefined;
  }
  if (levelModel) {
    const minimalAllowed = gemma || id.includes('flash-lite') || /^gemini-3(\.6)?-flash/.test(id);
    return { thinkingLevel: minimalAllowed ? 'minimal' : 'low' };
  }
  if (budgetModel) return { thinkingBudget: /-pro($|[-:])/.test(id) ? 128 : 0 };
  return undefined;
}
