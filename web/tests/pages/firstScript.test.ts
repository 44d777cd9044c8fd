// The page's first script, with every chunk it imports statically, holds
// none of the libraries that are loaded when first needed; each stays in a
// chunk of its own that only a dynamic import reaches. Read from the build
// output, as the web view receives it.

import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const dist = resolve(import.meta.dirname, '../../dist');

// A name each library's own code carries and ours never does.
const lazyLibraries = [['tesseract.js', 'createScheduler']];
// Loaded only once a page starts monitoring, or shows a promotion in HTML.
const translatorLazyLibraries = [
  ['@sentry/react', 'BrowserTracing'],
  ['dompurify', 'afterSanitizeAttributes'],
];

const staticImport = /(?:^|[;}\s])(?:import|export)\s*(?:[\w$*{}\s,]*from\s*)?["'`]\.\/([^"'`]+\.js)["'`]/g;

function firstScripts(): string[] {
  const html = readFileSync(join(dist, 'pages/index.html'), 'utf8');
  return [...html.matchAll(/(?:src|href)="\/assets\/([^"]+\.js)"/g)].map((m) => m[1]);
}

function staticGraph(entries = firstScripts()): Map<string, string> {
  const seen = new Map<string, string>();
  const pending = [...entries];
  while (pending.length) {
    const name = pending.pop()!;
    if (seen.has(name)) continue;
    const code = readFileSync(join(dist, 'assets', name), 'utf8');
    seen.set(name, code);
    for (const m of code.matchAll(staticImport)) pending.push(m[1]);
  }
  return seen;
}

describe('the first script', () => {
  it.each(lazyLibraries)('does not wait for %s', (_library, marker) => {
    const graph = staticGraph();
    expect(graph.size).toBeGreaterThan(0);
    for (const [name, code] of graph) expect(code.includes(marker), `${name} holds the library`).toBe(false);
  });

  it.each([...lazyLibraries, ...translatorLazyLibraries])('nor does the translator page wait for %s', (_library, marker) => {
    const page = readdirSync(join(dist, 'assets')).filter((name) => /^TranslatorPage-[0-9a-f]{8}\.js$/.test(name));
    expect(page).toHaveLength(1);
    const graph = staticGraph([...firstScripts(), ...page]);
    for (const [name, code] of graph) expect(code.includes(marker), `${name} holds the library`).toBe(false);
  });
});
