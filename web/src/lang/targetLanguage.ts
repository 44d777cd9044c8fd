// The target language chosen for a detected source: Chinese goes to English,
// anything else to the default target, and the default target itself to the
// writing target (or English), so that source and target differ where they can.
// Absent means not set: an empty text is a set value and is answered as it is.

export function chooseTargetLanguage(source: string, defaultTarget?: string | null, writingTarget?: string | null): string {
  if (source === 'zh-Hans' || source === 'zh-Hant') return 'en';
  const target = defaultTarget ?? 'en';
  if (source !== target) return target;
  const alternative = writingTarget ?? 'en';
  return alternative !== source ? alternative : 'en';
}
