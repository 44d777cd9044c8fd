import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { calls, Harness } from './harness';

let harness: Harness;
beforeAll(async () => {
  harness = await Harness.start();
});
afterAll(async () => harness?.close());

type W = { __fake: { windowCalls: { op: string; args: unknown[] }[]; commands: Record<string, () => unknown> } };

// The page's default viewport is also its screen: 1280 x 720 CSS pixels.
const capture = '/cache/app/ocr_images/fullscreen.png';
const windowOps = (page: Page) => page.evaluate(() => (window as unknown as W).__fake.windowCalls.map((c) => c.op));

async function openPicker(imageWidth = 2560) {
  const console: string[] = [];
  const page = await harness.open({
    label: 'screenshot',
    monitor: { position: { x: 1920, y: 0 }, size: { width: 2560, height: 1440 } },
    images: { [capture]: { width: imageWidth, height: imageWidth * (720 / 1280) } },
  });
  page.on('console', (m) => console.push(m.text()));
  await expect.poll(() => windowOps(page)).toContain('setResizable');
  expect(await page.evaluate(() => [screen.width, screen.height])).toEqual([1280, 720]);
  return { page, console };
}

async function drag(page: Page, from: [number, number], to: [number, number]) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  await page.mouse.move((from[0] + to[0]) / 2, (from[1] + to[1]) / 2);
  await page.mouse.move(...to);
  await page.mouse.up();
}

describe('OCR region picker page', () => {
  it('captures the monitor under its window and comes up once the capture has loaded', async () => {
    const { page } = await openPicker();
    expect(await calls(page, 'screenshot')).toEqual([{ x: 1920, y: 0 }]);
    expect(await calls(page, 'plugin:path|join')).toEqual([{ paths: ['/cache/app', 'ocr_images', 'fullscreen.png'] }]);
    const ops = await page.evaluate(() => (window as unknown as W).__fake.windowCalls.map((c) => [c.op, ...c.args]));
    expect(ops).toEqual([['show'], ['setFocus'], ['setResizable', false]]);
    expect(await calls(page, 'plugin:analytics|track_event')).toContainEqual({ event: 'screen_view', props: { name: 'Screenshot' } });
    const style = await page.locator('[data-ocr-layer]').evaluate((el) => getComputedStyle(el).cursor);
    expect(style).toBe('crosshair');
    await page.context().close();
  });

  it.each([
    ['down and right', [10, 10], [110, 60]],
    ['up and left', [110, 60], [10, 10]],
  ] as const)('a drag %s on a capture twice the screen cuts left 20, top 20, width 200, height 100', async (_way, from, to) => {
    const { page } = await openPicker();
    await page.mouse.move(from[0], from[1]);
    await page.mouse.down();
    await page.mouse.move(60, 35);
    const box = await page.locator('[data-ocr-selection]').boundingBox();
    expect(box).toMatchObject({ x: Math.min(from[0], 60), width: Math.abs(from[0] - 60) });
    await page.mouse.move(to[0], to[1]);
    await page.mouse.up();
    await expect.poll(() => windowOps(page)).toContain('close');
    expect(await calls(page, 'cut_image')).toEqual([{ left: 20, top: 20, width: 200, height: 100 }]);
    expect(await calls(page, 'finish_ocr')).toHaveLength(1);
    expect(await page.locator('[data-ocr-selection]').count()).toBe(0);
    await page.context().close();
  });

  it.each([
    ['a click without movement', (page: Page) => page.mouse.click(50, 50)],
    ['a right click', (page: Page) => page.mouse.click(50, 50, { button: 'right' })],
    [
      'a drag with the right button',
      async (page: Page) => {
        await page.mouse.move(10, 10);
        await page.mouse.down({ button: 'right' });
        await page.mouse.move(110, 60);
        await page.mouse.up({ button: 'right' });
      },
    ],
  ])('%s closes the picker without cutting', async (_what, act) => {
    const { page } = await openPicker();
    await act(page);
    await expect.poll(() => windowOps(page)).toContain('close');
    expect(await calls(page, 'cut_image')).toEqual([]);
    expect(await calls(page, 'finish_ocr')).toEqual([]);
    await page.context().close();
  });

  it('logs a failed cut and closes the picker', async () => {
    const { page, console } = await openPicker();
    await page.evaluate(() => {
      (window as unknown as W).__fake.commands.cut_image = () => {
        throw 'No capture to cut';
      };
    });
    await drag(page, [10, 10], [110, 60]);
    await expect.poll(() => windowOps(page)).toContain('close');
    expect(console).toContain('OCR failed: No capture to cut');
    expect(await calls(page, 'finish_ocr')).toEqual([]);
    await page.context().close();
  });

  it('without a monitor it logs so and captures nothing', async () => {
    const page = await harness.open({ label: 'screenshot', monitor: null });
    const seen: string[] = [];
    page.on('console', (m) => seen.push(m.text()));
    await page.reload();
    await expect.poll(() => seen).toContain('screenshot window: no current monitor');
    expect(await calls(page, 'screenshot')).toEqual([]);
    expect(await windowOps(page)).toEqual([]);
    await page.context().close();
  });
});
