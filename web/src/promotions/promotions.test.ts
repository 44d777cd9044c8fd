// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { pageState } from '../page/pageState';
import { fetchPromotions } from './fetchPromotions';
import { isActive, pickPromotion } from './pickPromotion';
import { contentText, type Promotion } from './promotion';
import { DOT_QUIET_MS, isNeverDisplay, isShowed, LAST_SHOW_KEY, markNeverDisplay, markShowed, quietTimePassed } from './promotionFlags';
import { promotionDot } from './useTranslatorPromotionDot';

const NOW = Date.parse('2026-12-31T12:00:00Z');
const item = (id: string, dates: Partial<Promotion> = {}): Promotion => ({
  id,
  promotion: { format: 'text', content: { en: id }, fallback_language: 'en' },
  ...dates,
});

beforeEach(() => {
  localStorage.clear();
  pageState.set('promotionShowedMap', {});
  pageState.set('promotionNeverDisplayMap', {});
});

describe('active promotions', () => {
  it.each([
    ['no dates', {}, true],
    ['started before now', { started_at: '2026-12-01T00:00:00Z' }, true],
    ['starts after now', { started_at: '2027-01-01T00:00:00Z' }, false],
    ['ended before now', { ended_at: '2026-12-30T00:00:00Z' }, false],
    ['ends after now', { ended_at: '2027-01-01T00:00:00Z' }, true],
    ['inside both bounds', { started_at: '2026-12-01T00:00:00Z', ended_at: '2027-01-01T00:00:00Z' }, true],
    ['a date that does not parse', { ended_at: 'soon' }, true],
  ])('%s: %s', (_, dates, active) => {
    expect(isActive(item('p', dates), NOW)).toBe(active);
  });
});

describe('pickPromotion', () => {
  const first = () => 0;
  const last = () => 0.999;

  it.each([
    ['nothing from no list', undefined, [], first, undefined],
    ['nothing from a list that is not one', { not: 'a list' } as unknown as Promotion[], [], first, undefined],
    ['nothing when every item ended', [item('a', { ended_at: '2026-01-01T00:00:00Z' })], [], first, undefined],
    ['an item without dates', [item('a')], [], first, 'a'],
    ['the unshown one whatever the draw', [item('a'), item('b')], ['a'], first, 'b'],
    ['the unshown one, last draw too', [item('a'), item('b')], ['a'], last, 'b'],
    ['any when all are shown (first)', [item('a'), item('b')], ['a', 'b'], first, 'a'],
    ['any when all are shown (last)', [item('a'), item('b')], ['a', 'b'], last, 'b'],
    ['never the ended one though unshown', [item('a'), item('b', { ended_at: '2026-01-01T00:00:00Z' })], ['a'], last, 'a'],
  ])('%s', (_, items, shown, random, expected) => {
    expect(pickPromotion(items as Promotion[] | undefined, (id) => (shown as string[]).includes(id), NOW, random)?.id).toBe(expected);
  });
});

describe('promotion flags', () => {
  it('marking as shown writes both keys and the page map', () => {
    markShowed('p1', NOW);
    expect(localStorage.getItem('promotion:p1:showed')).toBe('true');
    expect(localStorage.getItem(LAST_SHOW_KEY)).toBe('2026-12-31T12:00:00.000Z');
    expect(pageState.get('promotionShowedMap')).toEqual({ p1: true });
    expect(isShowed('p1')).toBe(true);
    expect(isShowed('p2')).toBe(false);
  });

  it('a flag set by another window counts through local storage', () => {
    localStorage.setItem('promotion:p1:showed', 'true');
    localStorage.setItem('promotion:p2:never_display', 'true');
    expect(isShowed('p1')).toBe(true);
    expect(isNeverDisplay('p2')).toBe(true);
  });

  it('never-display is stored and mirrored', () => {
    markNeverDisplay('h');
    expect(localStorage.getItem('promotion:h:never_display')).toBe('true');
    expect(pageState.get('promotionNeverDisplayMap')).toEqual({ h: true });
  });

  it.each([
    ['nothing shown yet', undefined, true],
    ['shown just now', 0, false],
    ['shown 29 minutes ago', 29 * 60_000, false],
    ['shown exactly 30 minutes ago', DOT_QUIET_MS, false],
    ['shown 31 minutes ago', 31 * 60_000, true],
  ])('the 30-minute test: %s', (_, ago, quiet) => {
    if (ago !== undefined) markShowed('p', NOW - ago);
    expect(quietTimePassed(NOW)).toBe(quiet);
  });
});

describe('the dot on the settings button', () => {
  const header = item('h');
  const apiKey = item('k');
  it.each([
    ['quiet, an unshown header', true, undefined, header, [], 'warning'],
    ['quiet, only an unshown API-key promotion', true, apiKey, undefined, [], 'accent'],
    ['quiet, header shown, API-key unshown', true, apiKey, header, ['h'], 'warning'],
    ['quiet, both shown', true, apiKey, header, ['h', 'k'], undefined],
    ['quiet, nothing chosen', true, undefined, undefined, [], undefined],
    ['within 30 minutes of a mark, though one is unshown', false, apiKey, header, ['h'], undefined],
  ])('%s', (_, quiet, k, h, shown, expected) => {
    expect(promotionDot(quiet, k, h, (id) => (shown as string[]).includes(id))).toBe(expected);
  });

  it('marking a promotion as shown keeps the dot away for 30 minutes', () => {
    markShowed('h', NOW);
    const other = item('other');
    expect(promotionDot(quietTimePassed(NOW + 10 * 60_000), other, undefined, isShowed)).toBeUndefined();
    expect(promotionDot(quietTimePassed(NOW + DOT_QUIET_MS + 1), other, undefined, isShowed)).toBe('accent');
  });
});

describe('promotion texts', () => {
  const content = { format: 'text', content: { en: 'Hello', ja: 'こんにちは' }, fallback_language: 'en' };
  it.each([
    ['ja', 'こんにちは'],
    ['ko', 'Hello'],
  ])('in %s', (language, text) => {
    expect(contentText(content, language)).toBe(text);
  });
});

describe('fetchPromotions', () => {
  it('asks with the time and no cache', async () => {
    const fetcher = vi.fn(async () => new Response(JSON.stringify({ settings_header: [item('h')] })));
    const feed = await fetchPromotions('http://127.0.0.1:1/feed.json', NOW, fetcher);
    expect(fetcher).toHaveBeenCalledWith(`http://127.0.0.1:1/feed.json?ts=${NOW}`, { cache: 'no-cache' });
    expect(feed.settings_header?.[0].id).toBe('h');
  });

  it.each([
    ['a failure status', async () => new Response('down', { status: 503, statusText: 'Service Unavailable' }), 'Service Unavailable'],
    ['a body that is not JSON', async () => new Response('<html>'), 'JSON'],
    ['a network failure', async () => Promise.reject(new TypeError('Load failed')), 'Load failed'],
  ])('%s reads as no promotions and is logged', async (_, fetcher, logged) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await fetchPromotions('http://127.0.0.1:1/feed.json', NOW, fetcher as typeof fetch)).toEqual({});
    expect(log).toHaveBeenCalledWith('Error fetching promotions: ', expect.objectContaining({ message: expect.stringContaining(logged) }));
    log.mockRestore();
  });
});
