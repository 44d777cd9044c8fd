// Replacing config.json in the configuration directory: the whole text goes
// to "config.json.tmp", which is then renamed over "config.json", so a reader
// never sees half a file.

import { fs } from '../shell';

const options = { baseDir: 'AppConfig' } as const;

export async function replaceConfigFile(text: string): Promise<void> {
  await fs().writeTextFile('config.json.tmp', text, options);
  await fs().rename('config.json.tmp', 'config.json', options);
}
