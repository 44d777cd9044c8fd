import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { calls, Harness, type PageOptions } from './harness';

let harness: Harness;
beforeAll(async () => {
  harness = await Harness.start();
});
afterAll(async () => harness?.close());

const update = { version: '2.0.0', currentVersion: '1.0.0', body: '- Faster start\n    on older machines\n* Fewer crashes' };

// The page's window with the fake shell, as the scripts below see it.
type W = {
  __fake: {
    deliver(event: string, payload: unknown): void;
    commands: Record<string, (args: Record<string, unknown>) => unknown>;
    calls: { cmd: string; args: Record<string, unknown> }[];
    windowCalls: { op: string }[];
    visible: boolean;
    updateEvent(event: unknown): void;
  };
  finishDownload(): void;
};

const body = (page: Page) => page.locator('[data-updater-body]');
const button = (page: Page, name: string) => page.getByRole('button', { name });
const progress = (page: Page) => page.locator('[data-updater-progress]');
const windowOps = (page: Page) => page.evaluate(() => (window as unknown as W).__fake.windowCalls.map((c) => c.op));

async function open(options: PageOptions = {}) {
  const page = await harness.open({ label: 'updater', ...options });
  await body(page).waitFor();
  return page;
}

// The page's own check has been asked for once it listens for both answers.
async function checkRequested(page: Page) {
  await expect.poll(() => calls(page, 'plugin:event|emit')).toContainEqual({ event: 'check-update-event', payload: null });
}

// The page's install check finds `update`; its download waits for finishDownload().
async function offerSlowDownload(page: Page) {
  await page.evaluate((u) => {
    const w = window as unknown as W;
    w.__fake.commands['plugin:updater|check'] = () => ({ rid: 7, ...u });
    w.__fake.commands['plugin:updater|download_and_install'] = () =>
      new Promise((resolve) => (w.finishDownload = () => resolve(null)));
  }, update);
}

describe('updater page', () => {
  it('asks for the stored result, listens for both answers, then asks for a fresh check', async () => {
    const page = await open();
    await checkRequested(page);
    const order = await page.evaluate(() =>
      (window as unknown as W).__fake.calls.map((c) => (c.cmd.startsWith('plugin:event|') ? `${c.cmd} ${String(c.args.event)}` : c.cmd)),
    );
    const asked = order.indexOf('plugin:event|emit check-update-event');
    expect(asked).toBeGreaterThan(order.indexOf('plugin:event|listen check-update-result-event'));
    expect(asked).toBeGreaterThan(order.indexOf('plugin:event|listen update_result'));
    expect(order.indexOf('get_update_result')).toBeGreaterThanOrEqual(0);
    expect(await calls(page, 'plugin:analytics|track_event')).toContainEqual({ event: 'screen_view', props: { name: 'Updater' } });
    await page.context().close();
  });

  it('before any check has finished it shows the checking text until the fresh check answers', async () => {
    const page = await open();
    await expect.poll(() => body(page).innerText()).toBe('Checking for the latest version ...');
    expect(await body(page).locator('img').getAttribute('width')).toBe('40');
    await checkRequested(page);
    await page.evaluate(() => (window as unknown as W).__fake.deliver('update_result', { result: null }));
    await expect.poll(() => body(page).innerText()).toBe('Congratulations! You are now using the latest version!');
    expect(await button(page, 'Update').count()).toBe(0);
    expect(await button(page, 'Close').count()).toBe(1);
    await page.context().close();
  });

  it('shows a stored update with its release notes as items', async () => {
    const page = await open({ updateResult: [true, update] });
    await expect.poll(() => body(page).locator('li').allInnerTexts()).toEqual(['Faster start on older machines', 'Fewer crashes']);
    const text = await body(page).innerText();
    expect(text).toContain('A new version is available! The current version is 1.0.0, and the latest version is 2.0.0.');
    expect(text).toContain('The update content:');
    expect(await body(page).locator('ul').evaluate((ul) => getComputedStyle(ul).listStyleType)).toBe('square');
    await button(page, 'Update').waitFor();
    await page.context().close();
  });

  it('shows no list for an update without notes', async () => {
    const page = await open({ updateResult: [true, { ...update, body: null }] });
    await expect.poll(() => body(page).innerText()).toContain('The update content:');
    expect(await body(page).locator('ul').count()).toBe(0);
    await page.context().close();
  });

  it('takes the answer that comes last', async () => {
    const page = await open({ updateResult: [true, null] });
    await expect.poll(() => body(page).innerText()).toBe('Congratulations! You are now using the latest version!');
    await checkRequested(page);
    await page.evaluate((u) => (window as unknown as W).__fake.deliver('check-update-result-event', u), update);
    await button(page, 'Update').waitFor();
    expect(await body(page).innerText()).toContain('2.0.0');
    await page.context().close();
  });

  it('creeps the progress to 99 % while downloading, shows 100 % when the download ends, then restarts', async () => {
    const page = await open({ updateResult: [true, update], clock: true });
    await offerSlowDownload(page);
    await button(page, 'Update').click();
    await progress(page).waitFor();
    expect(await button(page, 'Update').count()).toBe(0);
    await page.clock.runFor(1500);
    await expect.poll(() => progress(page).innerText()).toBe('10%');
    await page.clock.runFor(13500);
    await expect.poll(() => progress(page).innerText()).toBe('99%');
    await page.clock.runFor(6000);
    expect(await progress(page).innerText()).toBe('99%');
    await page.evaluate(() => (window as unknown as W).__fake.updateEvent({ event: 'Finished' }));
    await expect.poll(() => progress(page).innerText()).toBe('100%');
    expect(await calls(page, 'plugin:process|restart')).toEqual([]);
    await page.evaluate(() => (window as unknown as W).finishDownload());
    await expect.poll(() => calls(page, 'plugin:process|restart')).toHaveLength(1);
    expect(await calls(page, 'plugin:updater|download_and_install')).toEqual([{ rid: 7 }]);
    await page.context().close();
  });

  it('shows Update again, and no message, when nothing was installed; a new attempt starts from 0 %', async () => {
    const page = await open({ updateResult: [true, update], clock: true });
    // The download ends, then the signature does not verify.
    await page.evaluate((u) => {
      const w = window as unknown as W;
      w.__fake.commands['plugin:updater|check'] = () => ({ rid: 1, ...u });
      w.__fake.commands['plugin:updater|download_and_install'] = () => {
        w.__fake.updateEvent({ event: 'Finished' });
        throw 'the update was refused: the signature does not match the data';
      };
    }, update);
    const before = await page.locator('body').innerText();
    await button(page, 'Update').click();
    await expect.poll(async () => (await calls(page, 'plugin:analytics|track_event')).map((c) => (c as { event: string }).event)).toContain('promise_rejected');
    await button(page, 'Update').waitFor();
    expect(await progress(page).count()).toBe(0);
    expect(await page.locator('body').innerText()).toBe(before);
    expect(await calls(page, 'plugin:process|restart')).toEqual([]);

    await offerSlowDownload(page);
    await button(page, 'Update').click();
    await progress(page).waitFor();
    expect(await progress(page).innerText()).toBe('0%');
    await page.clock.runFor(1500);
    await expect.poll(() => progress(page).innerText()).toBe('10%');
    await page.clock.runFor(1500);
    expect(await progress(page).innerText()).toBe('20%');
    await page.context().close();
  });

  it('restarts at once when the check made for the install finds nothing newer', async () => {
    const page = await open({ updateResult: [true, update] });
    await button(page, 'Update').click();
    await expect.poll(() => calls(page, 'plugin:process|restart')).toHaveLength(1);
    expect(await calls(page, 'plugin:updater|download_and_install')).toEqual([]);
    await page.context().close();
  });

  it('Close hides the window at once and closes it 7 s later', async () => {
    const page = await open({ clock: true });
    await button(page, 'Close').click();
    await expect.poll(() => windowOps(page)).toContain('hide');
    await page.clock.runFor(6900);
    expect(await windowOps(page)).not.toContain('close');
    await page.clock.runFor(200);
    await expect.poll(() => windowOps(page)).toContain('close');
    await page.context().close();
  });

  it('does not close a window that was brought up again within the 7 s', async () => {
    const page = await open({ clock: true });
    await button(page, 'Close').click();
    await expect.poll(() => windowOps(page)).toContain('hide');
    await page.clock.runFor(1000);
    // The native side shows the window again: the page sees it visible.
    await page.evaluate(() => ((window as unknown as W).__fake.visible = true));
    await page.clock.runFor(8000);
    expect(await windowOps(page)).not.toContain('close');
    await page.context().close();
  });
});
