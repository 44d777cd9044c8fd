// Short dictionary entries for English words from the public dictionary
// service, through the web view's own fetch. A word the service does not know
// (404) is remembered for the life of the page like an entry; other failures
// are not, so the next look-up asks again.

import { serviceAddresses } from '../serviceAddresses';

export interface Meaning {
  partOfSpeech: string;
  definition: string;
  example?: string;
}

export interface DictionaryEntry {
  word: string;
  phonetic?: string;
  meanings: Meaning[];
  sourceUrl?: string;
}

const MAX_MEANINGS = 2;

interface AnswerDefinition {
  definition?: unknown;
  example?: unknown;
}
interface AnswerEntry {
  word?: unknown;
  phonetic?: unknown;
  phonetics?: { text?: unknown }[];
  meanings?: { partOfSpeech?: unknown; definitions?: AnswerDefinition[] }[];
  sourceUrls?: unknown[];
}

const text = (v: unknown) => (typeof v === 'string' && v ? v : undefined);
const list = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);

export function readEntry(answer: unknown, asWritten: string): DictionaryEntry | null {
  const first = list<AnswerEntry>(answer)[0];
  if (!first || typeof first !== 'object') return null;
  const meanings: Meaning[] = [];
  for (const meaning of list<NonNullable<AnswerEntry['meanings']>[number]>(first.meanings)) {
    if (meanings.length === MAX_MEANINGS) break;
    const definitions = list<AnswerDefinition>(meaning?.definitions);
    const definition = definitions.find((d) => text(d?.definition));
    if (!definition) continue;
    meanings.push({
      partOfSpeech: text(meaning.partOfSpeech) ?? '',
      definition: text(definition.definition)!,
      example: definitions.map((d) => text(d?.example)).find(Boolean),
    });
  }
  if (!meanings.length) return null;
  return {
    word: text(first.word) ?? asWritten,
    phonetic: text(first.phonetic) ?? list<{ text?: unknown }>(first.phonetics).map((p) => text(p?.text)).find(Boolean),
    meanings,
    sourceUrl: text(list(first.sourceUrls)[0]),
  };
}

export class DictionaryLookup {
  private readonly cache = new Map<string, DictionaryEntry | null>();

  constructor(
    private readonly base: () => string = () => serviceAddresses.dictionaryApi,
    private readonly fetcher: typeof fetch = (...args) => fetch(...args),
  ) {}

  // The entry of a word, or null when the service has none.
  async lookUp(word: string, signal?: AbortSignal): Promise<DictionaryEntry | null> {
    const key = word.toLocaleLowerCase('en');
    if (this.cache.has(key)) return this.cache.get(key)!;
    const base = this.base().replace(/\/+$/, '');
    const response = await this.fetcher(`${base}/api/v2/entries/en/${encodeURIComponent(key)}`, { signal });
    if (response.status === 404) {
      this.cache.set(key, null);
      return null;
    }
    if (!response.ok) throw new Error(`Dictionary lookup failed with status ${response.status}`);
    const entry = readEntry(await response.json(), word);
    this.cache.set(key, entry);
    return entry;
  }
}
