// The translator view in a real layout engine: the answer renderers with
// their lazily loaded libraries, and the number of action buttons that fit
// the window. Answers come from the fake shell's `fetch_stream`, which sends
// the text as one server-sent event.
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { calls, Harness } from './harness';

const output = resolve(import.meta.dirname, '../../../build/test-output/pages');

let harness: Harness;
beforeAll(async () => {
  harness = await Harness.start();
});
afterAll(async () => harness?.close());

const settings = { provider: 'OpenAI', apiKeys: 'sk-test', apiURL: 'http://127.0.0.1:9', languageDetectionEngine: 'local' };

async function openView(width = 800): Promise<Page> {
  const page = await harness.open({ label: 'translator', settings });
  await page.setViewportSize({ width, height: 700 });
  await page.getByTestId('translator-editor').waitFor();
  await page.evaluate(() => {
    type Fake = { commands: Record<string, (a: Record<string, unknown>) => unknown>; deliver(e: string, p: unknown): void };
    const fake = (window as unknown as { __fake: Fake; __answer: string }).__fake;
    fake.commands.fetch_stream = async ({ id }) => {
      const answer = (window as unknown as { __answer: string }).__answer;
      fake.deliver('fetch-stream-status-code', { id, status: 200 });
      const event = { choices: [{ delta: { content: answer } }] };
      fake.deliver('fetch-stream-chunk', { id, status: 200, done: false, data: `data: ${JSON.stringify(event)}\n\ndata: [DONE]\n\n` });
      fake.deliver('fetch-stream-chunk', { id, status: 200, done: true, data: '' });
      return '';
    };
  });
  return page;
}

async function ask(page: Page, action: string, text: string, answer: string) {
  await page.evaluate((a) => ((window as unknown as { __answer: string }).__answer = a), answer);
  await page.locator(`[data-testid^="action-button-"][aria-label="${action}"]`).click();
  await page.getByTestId('translator-editor').fill(text);
  await page.getByTestId('translator-editor').press('Enter');
  await expect.poll(() => page.getByTestId('translator-caption').textContent()).toMatch(/ed$/);
}

const markdown = [
  '| Word | Meaning |',
  '| --- | --- |',
  '| run | to move fast |',
  '',
  'The area is $\\pi r^2$, and:',
  '',
  '$$',
  '\\int_0^1 x\\,dx = \\frac{1}{2}',
  '$$',
  '',
  '```python',
  'def area(r):',
  '    return 3.14 * r * r',
  '```',
  '',
  'Raw: <img src=x onerror="window.__ran=true"> and [a link](javascript:window.__ran=true).',
].join('\n');

describe('answer renderers', () => {
  it('renders a Markdown answer: a table, KaTeX formulas, highlighted code with line numbers; raw HTML stays text', async () => {
    const page = await openView();
    await ask(page, 'Explain Code', 'def area(r): return 3.14 * r * r', markdown);
    const answer = page.getByTestId('translator-answer');
    await answer.locator('.katex-display').waitFor();
    await answer.locator('.hljs-keyword').first().waitFor();
    expect(await answer.locator('table th').allTextContents()).toEqual(['Word', 'Meaning']);
    expect(await answer.locator('table td').allTextContents()).toEqual(['run', 'to move fast']);
    expect(await answer.locator('.katex').count()).toBe(2);
    expect(await answer.locator('.hljs-keyword').allTextContents()).toContain('def');
    expect(await answer.locator('.quolva-code-lines').textContent()).toBe('1\n2\n');
    // The formula fonts load from the page's own assets.
    await expect.poll(() => page.evaluate(() => document.fonts.check('16px KaTeX_Main'))).toBe(true);
    expect(await answer.locator('img').count()).toBe(0);
    expect(await answer.textContent()).toContain('<img src=x onerror="window.__ran=true">');
    const links = await answer.locator('a').evaluateAll((as) => as.map((a) => a.getAttribute('href')));
    expect(links.every((href) => !href?.startsWith('javascript:'))).toBe(true);
    await answer.locator('a', { hasText: 'a link' }).click();
    expect(await page.evaluate(() => (window as unknown as { __ran?: boolean }).__ran ?? false)).toBe(false);
    expect(await calls(page, 'plugin:shell|open')).toEqual([]);
    mkdirSync(output, { recursive: true });
    await page.screenshot({ path: resolve(output, 'markdown-answer.png'), fullPage: true });
    await page.context().close();
  });

  it('copies a code block and shows its copied state for 2 s', async () => {
    const page = await openView();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: harness.origin });
    await ask(page, 'Explain Code', 'x', '```js\nconst a = 1;\n```');
    const copy = page.locator('.quolva-code-copy');
    await copy.click();
    await expect.poll(() => copy.getAttribute('data-copied')).toBe('true');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('const a = 1;');
    await page.waitForTimeout(1700);
    expect(await copy.getAttribute('data-copied')).toBe('true');
    await expect.poll(() => copy.getAttribute('data-copied'), { timeout: 1500 }).toBeNull();
    await page.context().close();
  });

  it('speaks a phonetic notation by its headword and keeps a plain answer in paragraphs', async () => {
    const page = await openView();
    await ask(page, 'Translate', 'hello', 'hello · /həˈləʊ/\n1. I am here. (我在这里。)');
    const answer = page.getByTestId('translator-answer');
    expect(await answer.locator('[aria-label="播放 hello"]').count()).toBe(1);
    expect(await answer.locator('[aria-label="播放 I am here."]').count()).toBe(1);
    expect(await answer.locator('.quolva-answer-paragraph').count()).toBe(2);
    await page.context().close();
  });
});

describe('header', () => {
  // The header's own measures decide; the table of the formula is a unit test.
  const expected = (w: { header: number; languages: number; selected: number }) =>
    Math.min(7, Math.max(1, Math.floor((w.header - 32 - w.languages - 10 - w.selected) / 37) + 1));
  // The five built-in actions are all there are.
  const shownOf = (w: { header: number; languages: number; selected: number }) => Math.min(5, expected(w));

  it.for([420, 480, 640, 900])('shows as many action buttons as a %i px window has room for', async (width) => {
    const page = await openView(width);
    const buttons = page.locator('[data-testid^="action-button-"]');
    const measure = () =>
      page.evaluate(() => ({
        header: document.querySelector<HTMLElement>('[data-translator-header]')!.clientWidth,
        languages: document.querySelector<HTMLElement>('[data-language-group]')!.offsetWidth,
        selected: document.querySelector<HTMLElement>('.__tarvik-activate-action')?.offsetWidth ?? 105,
      }));
    await expect.poll(async () => (await buttons.count()) === shownOf(await measure()), { timeout: 5000 }).toBe(true);
    expect((await measure()).header).toBe(width);
    const menuItems = 5 - (await buttons.count());
    await page.getByTestId('translator-more-actions').hover();
    await page.getByText('Action Manager').waitFor();
    expect(await page.locator('[data-testid^="action-menu-"]').count()).toBe(menuItems);
    await page.context().close();
  });
});
