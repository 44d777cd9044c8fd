// A key setting may hold several keys separated by commas; blanks around a
// key and empty places are no part of any key.

export function apiKeyList(list: string | undefined): string[] {
  return (list ?? '')
    .split(',')
    .map((k) => k.trim())
    .filter((k) => k !== '');
}

// The key a model listing is asked with: the first of the list, '' for none.
export function firstKey(list: string): string {
  return apiKeyList(list)[0] ?? '';
}
