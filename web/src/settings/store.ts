// The settings store of a page: a parsed copy of config.json, read through
// the native side and written by the page itself (a temporary file renamed
// over config.json). `desktopBrowser` is the storage adapter that the shared
// front-end code calls; getSettings and saveSettings go through it.

import { commands, events } from '../bindings';
import { isDesktopShell } from '../shell';
import { replaceConfigFile } from './configFile';
import { withDefaults } from './defaults';
import { settingKeys, type Settings } from './settingKeys';

type Stored = Record<string, unknown>;

let pageCopy: Stored | undefined;
// One save at a time per page: a later save merges into what the earlier one wrote.
let saveQueue: Promise<unknown> = Promise.resolve();

function parseConfig(text: string): Stored {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (e) {
    console.error('Failed to parse config.json', e);
    return {};
  }
  // Only an object can be merged into; anything else reads as no settings.
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Stored) : {};
}

async function readFile(): Promise<Stored> {
  return parseConfig(await commands.getConfigContent());
}

async function readPageCopy(): Promise<Stored> {
  if (!pageCopy) pageCopy = await readFile();
  return pageCopy;
}

// The file is read again just before the merge, so a save never reverts what
// another window wrote since this page's copy was taken; keys outside the 88
// and keys the caller did not pass keep their stored values.
async function writeItems(items: Stored) {
  const given = Object.fromEntries(Object.entries(items).filter(([, v]) => v !== undefined));
  const merged = { ...(await readFile()), ...given };
  await replaceConfigFile(JSON.stringify(merged));
  pageCopy = merged;
}

export const desktopBrowser = {
  storage: {
    sync: {
      async get(keys: readonly string[]): Promise<Stored> {
        const copy = await readPageCopy();
        return Object.fromEntries(keys.map((k) => [k, copy[k]]));
      },
      set(items: Stored): Promise<void> {
        const run = saveQueue.then(() => writeItems(items));
        saveQueue = run.catch(() => undefined);
        return run;
      },
    },
  },
  runtime: {
    onMessage: {
      addListener(): void {},
      removeListener(): void {},
    },
    sendMessage(): void {},
    getURL: (path: string) => path,
  },
  i18n: {
    detectLanguage: async () => ({ languages: [] as string[] }),
  },
};

export const isDesktopBuild = isDesktopShell;

export async function getSettings(): Promise<Settings> {
  return withDefaults(await desktopBrowser.storage.sync.get(settingKeys));
}

// Does not announce the change: the caller decides whether to send "config-updated-event".
export function saveSettings(items: Partial<Settings>): Promise<void> {
  return desktopBrowser.storage.sync.set(items as Stored);
}

export function invalidateDesktopSettingsCache(): void {
  pageCopy = undefined;
}

// Another window's save announces itself; the next read here takes the file afresh.
export async function followConfigUpdates(): Promise<void> {
  try {
    await events.configUpdatedEvent.listen(() => invalidateDesktopSettingsCache());
  } catch {
    console.debug('config update listener unavailable');
  }
}
