// The busy state of a save and what the user sees when it fails: the state is
// cleared on every exit, and a failure shows its text, so a failed write never
// leaves the button spinning with nothing said.

import { useCallback, useState } from 'react';
import { toast } from 'sonner';

export const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));

// Answers whether the save went through.
export async function runSave(
  save: () => Promise<void>,
  setSaving: (saving: boolean) => void,
  showError: (text: string) => void,
): Promise<boolean> {
  setSaving(true);
  try {
    await save();
    return true;
  } catch (e) {
    showError(errorText(e));
    return false;
  } finally {
    setSaving(false);
  }
}

export function useSaving(): { saving: boolean; run: (save: () => Promise<void>) => Promise<boolean> } {
  const [saving, setSaving] = useState(false);
  const run = useCallback((save: () => Promise<void>) => runSave(save, setSaving, (text) => toast.error(text)), []);
  return { saving, run };
}
