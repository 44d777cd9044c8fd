// The pages import a chosen list of the kit's component sheets: every
// component that the source imports from the kit, and every component those
// are made of, must find its sheet in the list, in the whole sheet's order.

import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const web = resolve(import.meta.dirname, '../..');
const kit = join(web, 'node_modules/@mantine/core');
const components = new Set(readdirSync(join(kit, 'esm/components')));
const hasSheet = (name: string) => existsSync(join(kit, 'styles', `${name}.css`));

function filesUnder(dir: string, keep: (name: string) => boolean): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return filesUnder(path, keep);
    return keep(entry.name) ? [path] : [];
  });
}

function importedComponents(): Set<string> {
  const found = new Set<string>();
  const source = filesUnder(join(web, 'src'), (name) => /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name));
  for (const file of source) {
    for (const [, names] of readFileSync(file, 'utf8').matchAll(/import\s*(?:type\s*)?\{([^}]*)\}\s*from\s*'@mantine\/core'/g)) {
      for (const part of names.split(',')) {
        const name = part.trim().replace(/^type\s+/, '').split(/\s+as\s+/)[0];
        if (components.has(name)) found.add(name);
      }
    }
  }
  return found;
}

// The components a component's modules import, and theirs in turn.
function withParts(start: Set<string>): Set<string> {
  const seen = new Set<string>();
  const queue = [...start];
  while (queue.length) {
    const name = queue.pop()!;
    if (seen.has(name)) continue;
    seen.add(name);
    for (const file of filesUnder(join(kit, 'esm/components', name), (f) => f.endsWith('.mjs'))) {
      for (const [, part] of readFileSync(file, 'utf8').matchAll(/from "(?:\.\.\/)+([A-Z][A-Za-z]*)\//g)) {
        if (components.has(part)) queue.push(part);
      }
    }
  }
  return seen;
}

const listed = [...readFileSync(join(web, 'src/page/mantineStyles.ts'), 'utf8').matchAll(/'@mantine\/core\/styles\/([^']+)\.css'/g)].map(
  ([, name]) => name,
);

describe('the component sheets of the pages', () => {
  it('lists the sheet of every component in use and of the components it is made of', () => {
    const needed = [...withParts(importedComponents())].filter(hasSheet).sort();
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
