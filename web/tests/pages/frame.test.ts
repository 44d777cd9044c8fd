import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { calls, Harness } from './harness';

let harness: Harness;
beforeAll(async () => {
  harness = await Harness.start();
});
afterAll(async () => harness?.close());

const framed = ['translator', 'settings', 'action_manager', 'updater', 'history'];
const themedOnly = ['thumb', 'inline_lookup', 'quick_translator'];
const bare = ['screenshot', 'writing_indicator'];

const pageOf = (page: Page) => page.locator('main[data-page]').getAttribute('data-page');
const scheme = (page: Page) => page.evaluate(() => document.documentElement.getAttribute('data-mantine-color-scheme'));

describe('page shell', () => {
  it.each([...framed, ...themedOnly, ...bare])('the %s window renders its own page', async (label) => {
    const page = await harness.open({ label });
    expect(await pageOf(page)).toBe(label);
    const frames = await page.locator('[data-page-frame]').count();
    expect(frames).toBe(framed.includes(label) ? 1 : 0);
    expect(await scheme(page)).toBe(bare.includes(label) ? null : 'light');
    await page.context().close();
  });

  it('frames a page in a full-height container with the page type settings', async () => {
    const page = await harness.open({ label: 'settings' });
    const style = await page.locator('[data-page-frame]').evaluate((el) => {
      const s = getComputedStyle(el);
      return {
        fontSize: s.fontSize,
        lineHeight: s.lineHeight,
        letterSpacing: s.letterSpacing,
        font: s.fontFamily,
        fillsTheViewport: el.getBoundingClientRect().height >= window.innerHeight,
        background: s.backgroundColor,
      };
    });
    expect(style).toMatchObject({
      fontSize: '14px',
      lineHeight: '22.4px',
      letterSpacing: '-0.14px',
      fillsTheViewport: true,
      background: 'rgb(255, 255, 255)',
    });
    expect(style.font.startsWith('Inter,')).toBe(true);
    expect(style.font).toContain('sans-serif');
    await page.context().close();
  });
});

describe('theme', () => {
  it.each([
    ['followTheSystem', 'dark', 'dark'],
    ['followTheSystem', 'light', 'light'],
    ['light', 'dark', 'light'],
    ['dark', 'light', 'dark'],
    [undefined, 'dark', 'dark'],
  ] as const)('themeType %s on a %s desktop gives %s', async (themeType, colorScheme, expected) => {
    const page = await harness.open({ label: 'history', settings: { themeType }, colorScheme });
    await page.locator('main[data-page]').waitFor({ state: 'attached' });
    expect(await scheme(page)).toBe(expected);
    await page.context().close();
  });

  it('follows the desktop colour scheme live', async () => {
    const page = await harness.open({ label: 'translator', colorScheme: 'light' });
    await page.locator('main[data-page]').waitFor({ state: 'attached' });
    expect(await scheme(page)).toBe('light');
    await page.emulateMedia({ colorScheme: 'dark' });
    await expect.poll(() => scheme(page)).toBe('dark');
    const background = await page.locator('[data-page-frame]').evaluate((el) => getComputedStyle(el).backgroundColor);
    expect(background).toBe('rgb(36, 36, 36)');
    await page.emulateMedia({ colorScheme: 'light' });
    await expect.poll(() => scheme(page)).toBe('light');
    await page.context().close();
  });
});

describe('interface language', () => {
  const lang = (page: Page) => page.evaluate(() => document.documentElement.lang);

  it('switches to the language of the settings', async () => {
    const page = await harness.open({ label: 'settings', settings: { i18n: 'ja' } });
    await expect.poll(() => lang(page)).toBe('ja');
    await page.context().close();
  });

  it("picks up another window's language change when the window is focused again", async () => {
    const page = await harness.open({ label: 'history', settings: { i18n: 'ko' } });
    await expect.poll(() => lang(page)).toBe('ko');
    await page.evaluate(() => {
      const fake = (window as unknown as { __fake: { files: Record<string, string>; deliver(e: string, p: unknown): void } }).__fake;
      fake.files['config.json'] = JSON.stringify({ i18n: 'pt-BR' });
      fake.deliver('config-updated-event', null);
    });
    // The data cache reloads on focus at most once in 5 s.
    await page.waitForTimeout(5100);
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await expect.poll(() => lang(page)).toBe('pt-BR');
    await page.context().close();
  });

  it('keeps the detected language on pages without the frame', async () => {
    const page = await harness.open({ label: 'quick_translator', settings: { i18n: 'ja' } });
    await page.locator('main[data-page]').waitFor({ state: 'attached' });
    await page.waitForTimeout(300);
    expect(await lang(page)).toMatch(/^en/);
    await page.context().close();
  });
});

describe('frame behaviour', () => {
  // On framed and unframed pages alike, whatever handlers the page's own
  // elements have.
  it.each(['settings', 'quick_translator'])('on the %s page a link never navigates or runs script', async (label) => {
    const page = await harness.open({ label });
    await page.locator('main[data-page]').evaluate((main) => {
      main.innerHTML =
        '<a id="web" href="https://example.test/page">web</a>' +
        '<a id="nested" href="http://example.test/nested"><span>inside</span></a>' +
        '<a id="mail" href="mailto:someone@example.test">mail</a>' +
        '<a id="script" href="javascript:window.__ran=true">script</a>' +
        '<a id="nested-script" href="javascript:window.__ran=true"><b>bold</b></a>' +
        '<a id="stopped" href="javascript:window.__ran=true">stopped</a>' +
        '<a id="plain">no address</a>';
      main.querySelector('#stopped')!.addEventListener('click', (e) => e.stopPropagation());
    });
    for (const id of ['#web', '#nested span', '#mail', '#script', '#nested-script b', '#stopped', '#plain'])
      await page.click(id);
    await page.click('#script', { button: 'middle' });
    await page.click('#web', { button: 'middle' });
    await page.waitForTimeout(300);
    expect(await calls(page, 'plugin:shell|open')).toEqual([
      { path: 'https://example.test/page' },
      { path: 'http://example.test/nested' },
    ]);
    expect(await page.evaluate(() => (window as unknown as { __ran?: boolean }).__ran)).toBeUndefined();
    expect(page.url()).toContain('/pages/index.html');
    expect(page.context().pages()).toHaveLength(1);
    await page.context().close();
  });

  it('takes Ctrl+, and Command+, for the settings panel and leaves other keys alone', async () => {
    const page = await harness.open({ label: 'translator' });
    await page.locator('main[data-page]').waitFor({ state: 'attached' });
    await page.evaluate(() => {
      window.addEventListener('keydown', (e) => {
        (window as unknown as { __keys: [string, boolean][] }).__keys ??= [];
        (window as unknown as { __keys: [string, boolean][] }).__keys.push([e.key, e.defaultPrevented]);
      });
    });
    for (const chord of ['Control+Comma', 'Meta+Comma', 'Comma', 'Control+Period']) await page.keyboard.press(chord);
    expect(await page.evaluate(() => (window as unknown as { __keys: [string, boolean][] }).__keys.filter(([k]) => k !== 'Control' && k !== 'Meta'))).toEqual([
      [',', true],
      [',', true],
      [',', false],
      ['.', false],
    ]);
    await page.context().close();
  });

  it('asks the native side to recover visibility once for input within 5 s while hidden', async () => {
    const page = await harness.open({ label: 'updater', hidden: true });
    await page.locator('main[data-page]').waitFor({ state: 'attached' });
    await page.mouse.click(10, 10);
    await page.keyboard.press('a');
    await page.mouse.wheel(0, 50);
    expect(await calls(page, 'recover_webview_visibility')).toHaveLength(1);
    await page.context().close();
  });

  it('takes the translator window pin state from the native side and announces it', async () => {
    const page = await harness.open({ label: 'translator', alwaysOnTop: true });
    await expect
      .poll(() => calls(page, 'plugin:event|emit'))
      .toContainEqual({ event: 'pinned-from-window-event', payload: { pinned: true } });
    await page.context().close();
  });

  it('sends promise rejections that nothing handles to usage analytics', async () => {
    const page = await harness.open({ label: 'history' });
    await page.locator('main[data-page]').waitFor({ state: 'attached' });
    await page.evaluate(() => {
      void Promise.reject(new Error('lost on the way'));
    });
    await expect
      .poll(() => calls(page, 'plugin:analytics|track_event'))
      .toContainEqual({ event: 'promise_rejected', props: { message: 'lost on the way' } });
    await page.context().close();
  });
});

describe('window state', () => {
  const windowCalls = (page: Page) =>
    page.evaluate(() => (window as unknown as { __fake: { windowCalls: { op: string; args: unknown[] }[] } }).__fake.windowCalls);

  it('centres a history window stored off screen, raises a small size to the floors and shows it', async () => {
    const page = await harness.open({
      label: 'history',
      localStorage: { history_position: '{"x":-5,"y":10}', history_size: '{"width":500,"height":500}' },
    });
    await expect.poll(async () => (await windowCalls(page)).map((c) => c.op)).toEqual(['center', 'setSize', 'unminimize', 'setFocus', 'show']);
    expect((await windowCalls(page))[1].args).toEqual([{ type: 'Physical', width: 600, height: 800 }]);
    await page.context().close();
  });

  it('records every move and resize of the history window', async () => {
    const page = await harness.open({ label: 'history', localStorage: { history_position: '{"x":40,"y":50}' } });
    await expect.poll(async () => (await windowCalls(page)).map((c) => c.op)).toContain('show');
    expect((await windowCalls(page))[0]).toEqual({ op: 'setPosition', args: [{ type: 'Physical', x: 40, y: 50 }] });
    const stored = await page.evaluate(() => {
      const fake = (window as unknown as { __fake: { emitWindowEvent(e: string, p: unknown): void } }).__fake;
      fake.emitWindowEvent('window:moved', { x: 70, y: 80 });
      fake.emitWindowEvent('window:resized', { width: 900, height: 850 });
      return [localStorage.getItem('history_position'), localStorage.getItem('history_size')];
    });
    expect(stored).toEqual(['{"x":70,"y":80}', '{"width":900,"height":850}']);
    await page.context().close();
  });

  it.each([
    [false, ['setSize', 'unminimize', 'setFocus', 'show']],
    [true, ['setSize']],
  ])('the translator window with runAtStartup %s keeps its size, forgets its position', async (runAtStartup, ops) => {
    const page = await harness.open({
      label: 'translator',
      settings: { runAtStartup },
      localStorage: { translator_position: '{"x":1,"y":2}', translator_size: '{"width":1200,"height":900}' },
    });
    await expect.poll(async () => (await windowCalls(page)).map((c) => c.op)).toEqual(ops);
    await page.waitForTimeout(200);
    expect((await windowCalls(page)).map((c) => c.op)).toEqual(ops);
    expect(await page.evaluate(() => localStorage.getItem('translator_position'))).toBeNull();
    expect((await windowCalls(page))[0].args).toEqual([{ type: 'Physical', width: 1200, height: 900 }]);
    await page.context().close();
  });
});
