// Counting the tokens of a text for a model. The tokenizer and its encodings
// are large (tens of MiB once loaded), so they load the first time a text is
// counted; the models
// that the tokenizer maps to the older encoding use it, all others the
// newer one.

export async function countTokens(text: string, model: string): Promise<number> {
  // An empty box needs no tokenizer, so a window that is only opened loads none.
  if (!text) return 0;
  const { modelToEncodingMap } = await import('gpt-tokenizer/mapping');
  const older = (modelToEncodingMap as Record<string, string>)[model] === 'cl100k_base';
  const encoding = older ? await import('gpt-tokenizer/encoding/cl100k_base') : await import('gpt-tokenizer/encoding/o200k_base');
  return encoding.countTokens(text);
}
