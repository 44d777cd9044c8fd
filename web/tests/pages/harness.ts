// Serves web/dist on a loopback port and opens pages of it in Chromium with
// the fake shell installed before any page script runs.

import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { installFakeShell, type FakeShellOptions } from '../support/fakeShell';

const dist = resolve(import.meta.dirname, '../../dist');
const types: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

function serveDist(): Promise<Server> {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname));
    try {
      const body = await readFile(join(dist, path));
      res.writeHead(200, { 'content-type': types[extname(path)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

// Debian's chromium, found on PATH; its sandbox cannot start for root.
function chromiumPath(): string {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export interface PageOptions extends Partial<FakeShellOptions> {
  settings?: Record<string, unknown>;
  colorScheme?: 'light' | 'dark';
  localStorage?: Record<string, string>;
  // Makes the page believe it is hidden, as a web view does after being covered.
  hidden?: boolean;
  // The page's timers run on a clock that the test moves (page.clock).
  clock?: boolean;
}

export class Harness {
  private constructor(
    private browser: Browser,
    private server: Server,
  ) {}

  static async start(): Promise<Harness> {
    const browser = await chromium.launch({
      executablePath: chromiumPath(),
      args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
    });
    return new Harness(browser, await serveDist());
  }

  get origin() {
    return `http://127.0.0.1:${(this.server.address() as AddressInfo).port}`;
  }

  async open(options: PageOptions = {}): Promise<Page> {
    const context = await this.browser.newContext({ colorScheme: options.colorScheme ?? 'light' });
    const page = await context.newPage();
    const shellOptions: FakeShellOptions = {
      label: options.label ?? 'translator',
      config: options.config ?? JSON.stringify(options.settings ?? {}),
      alwaysOnTop: options.alwaysOnTop,
      monitor: options.monitor,
      images: options.images,
      updateResult: options.updateResult,
    };
    if (options.clock) await page.clock.install();
    await page.addInitScript(
      `window.__fake = (${installFakeShell.toString()})(window, ${JSON.stringify(shellOptions)});` +
        `for (const [k, v] of Object.entries(${JSON.stringify(options.localStorage ?? {})})) localStorage.setItem(k, v);` +
        (options.hidden ? `Object.defineProperty(document, 'visibilityState', { get: () => 'hidden' });` : ''),
    );
    page.on('pageerror', (e) => console.error('page error:', e));
    await page.goto(`${this.origin}/pages/index.html`);
    return page;
  }

  async close() {
    await this.browser.close();
    await new Promise((r) => this.server.close(r));
  }
}

// The calls the page made to the fake shell.
export const calls = (page: Page, cmd: string) =>
  page.evaluate(
    (c) =>
      (window as unknown as { __fake: { calls: { cmd: string; args: unknown }[] } }).__fake.calls
        .filter((x) => x.cmd === c)
        .map((x) => x.args),
    cmd,
  );
