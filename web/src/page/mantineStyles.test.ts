// The pages import a chosen list of the kit's component sheets. Every class
// map (`X.module.css.mjs`) that the kit's modules reach from what the source
// imports from the kit stands for a sheet (`styles/X.css`) that must be in
// the list, and the list keeps the whole sheet's order.

import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const web = resolve(import.meta.dirname, '../..');
const kit = join(web, 'node_modules/@mantine/core');
const esm = join(kit, 'esm');

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

// The kit's module of each name it exports, from its index.
function kitModules(): Map<string, string> {
  const modules = new Map<string, string>();
  const index = readFileSync(join(esm, 'index.mjs'), 'utf8');
  for (const [, names, path] of index.matchAll(/import \{([^}]*)\} from "(\.\/[^"]+)"/g)) {
    for (const part of names.split(',')) {
      const [name, alias] = part.trim().split(/\s+as\s+/);
      if (name) modules.set(alias ?? name, join(esm, path));
    }
  }
  return modules;
}

function importedNames(): Set<string> {
  const names = new Set<string>();
  for (const file of sourceFiles(join(web, 'src'))) {
    for (const [, list] of readFileSync(file, 'utf8').matchAll(/import\s*(?:type\s*)?\{([^}]*)\}\s*from\s*'@mantine\/core'/g)) {
      for (const part of list.split(',')) {
        const name = part.trim();
        if (name && !name.startsWith('type ')) names.add(name.split(/\s+as\s+/)[0]);
      }
    }
  }
  return names;
}

// The sheets behind the class maps that the given modules reach.
function sheetsReached(start: string[]): Set<string> {
  const sheets = new Set<string>();
  const seen = new Set<string>();
  const queue = [...start];
  while (queue.length) {
    const file = queue.pop()!;
    if (seen.has(file)) continue;
    seen.add(file);
    if (file.endsWith('.module.css.mjs')) {
      sheets.add(basename(file, '.module.css.mjs'));
      continue;
    }
    for (const [, path] of readFileSync(file, 'utf8').matchAll(/from "(\.\.?\/[^"]+)"/g)) queue.push(join(dirname(file), path));
  }
  return sheets;
}

const listed = [...readFileSync(join(web, 'src/page/mantineStyles.ts'), 'utf8').matchAll(/'@mantine\/core\/styles\/([^']+)\.css'/g)].map(
  ([, name]) => name,
);

describe('the component sheets of the pages', () => {
  it('lists the sheet of every class map that the kit components in use reach', () => {
    const modules = kitModules();
    const start = [...importedNames()].map((name) => modules.get(name)).filter((file) => file !== undefined);
    expect(start.length).toBeGreaterThan(10);
    const needed = [...sheetsReached(start)].sort();
    expect(needed.filter((name) => !existsSync(join(kit, 'styles', `${name}.css`)))).toEqual([]);
    expect(needed.filter((name) => !listed.includes(name))).toEqual([]);
  });

  it('starts with the global sheets and keeps the order of the whole sheet', () => {
    expect(listed.slice(0, 3)).toEqual(['baseline', 'default-css-variables', 'global']);
    const whole = readFileSync(join(kit, 'styles.css'), 'utf8');
    const offsets = listed.map((name) => whole.indexOf(readFileSync(join(kit, 'styles', `${name}.css`), 'utf8').trim().slice(0, 300)));
    expect(offsets.every((offset) => offset >= 0)).toBe(true);
    expect(offsets).toEqual([...offsets].sort((a, b) => a - b));
  });
});
