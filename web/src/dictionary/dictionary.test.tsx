// @vitest-environment happy-dom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { SWRConfig } from 'swr';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { i18nOptions } from '../i18n/setup';
import { placeCard } from './cardPlacement';
import { DictionaryCardProvider, useWordLinks } from './DictionaryCardProvider';
import { DictionaryLookup } from './dictionaryLookup';
import { splitWords } from './wordPattern';

describe('word pattern', () => {
  it.each([
    ["don't", ["don't"]],
    ['rock-and-roll', ['rock-and-roll']],
    ["O'Neil-Smith", ["O'Neil-Smith"]],
    ['3D', ['D']],
    ['naïve', ['na', 've']],
    ['it’s a well-known fact.', ['it’s', 'a', 'well-known', 'fact']],
    ["rock-'n", ['rock', 'n']],
    ["end-", ['end']],
  ])('%s', (text, words) => {
    const parts = splitWords(text);
    expect(parts.flatMap((p) => ('word' in p ? [p.word] : []))).toEqual(words);
    expect(parts.map((p) => ('word' in p ? p.word : p.text)).join('')).toBe(text);
  });
});

const entryAnswer = (meanings: number) => [
  {
    word: 'Run',
    phonetics: [{ audio: 'x' }, { text: '/rʌn/' }],
    meanings: Array.from({ length: meanings }, (_, i) => ({
      partOfSpeech: `pos${i}`,
      definitions: [{ synonyms: [] }, { definition: `meaning ${i}` }, { definition: 'later', example: `example ${i}` }],
    })),
    sourceUrls: ['https://en.wiktionary.org/wiki/run'],
  },
];

function fakeService(statuses: Record<string, number>, meanings = 3) {
  const asked: string[] = [];
  const fetcher = vi.fn(async (url: string | URL | Request) => {
    asked.push(String(url));
    const word = decodeURIComponent(String(url).split('/').at(-1)!);
    const status = statuses[word] ?? 200;
    return new Response(status === 200 ? JSON.stringify(entryAnswer(meanings)) : '{}', { status });
  }) as unknown as typeof fetch;
  return { asked, lookup: new DictionaryLookup(() => 'http://dictionary.test/', fetcher) };
}

describe('dictionary lookup', () => {
  it('reads the first entry: its word, the phonetic of the list, two meanings with their first definitions and examples', async () => {
    const { lookup, asked } = fakeService({});
    expect(await lookup.lookUp('RUN')).toEqual({
      word: 'Run',
      phonetic: '/rʌn/',
      meanings: [
        { partOfSpeech: 'pos0', definition: 'meaning 0', example: 'example 0' },
        { partOfSpeech: 'pos1', definition: 'meaning 1', example: 'example 1' },
      ],
      sourceUrl: 'https://en.wiktionary.org/wiki/run',
    });
    expect(asked).toEqual(['http://dictionary.test/api/v2/entries/en/run']);
  });

  it('remembers a word the service does not know, and asks again after any other failure', async () => {
    const { lookup, asked } = fakeService({ zzxq: 404, flaky: 500 });
    expect(await lookup.lookUp('zzxq')).toBeNull();
    expect(await lookup.lookUp('Zzxq')).toBeNull();
    await expect(lookup.lookUp('flaky')).rejects.toThrow('Dictionary lookup failed with status 500');
    await expect(lookup.lookUp('flaky')).rejects.toThrow('Dictionary lookup failed with status 500');
    expect(asked.map((a) => a.split('/').at(-1))).toEqual(['zzxq', 'flaky', 'flaky']);
  });

  it('gives no entry for an empty list, a non-list and an entry without definitions', async () => {
    for (const answer of [[], {}, [{ word: 'x', meanings: [{ definitions: [{}] }] }]]) {
      const lookup = new DictionaryLookup(() => 'http://d.test', (async () => new Response(JSON.stringify(answer))) as typeof fetch);
      expect(await lookup.lookUp('x')).toBeNull();
    }
  });
});

describe('card placement', () => {
  const viewport = { width: 800, height: 600 };
  it.each([
    ['centred under the link', { left: 390, right: 410, top: 100, bottom: 120 }, 200, { left: 240, top: 129, width: 320 }],
    ['kept 12 px from the left', { left: 0, right: 20, top: 100, bottom: 120 }, 200, { left: 12, top: 129, width: 320 }],
    ['kept 12 px from the right', { left: 780, right: 800, top: 100, bottom: 120 }, 200, { left: 468, top: 129, width: 320 }],
    ['above when there is no room below', { left: 390, right: 410, top: 500, bottom: 520 }, 200, { left: 240, top: 291, width: 320 }],
    ['never above the window', { left: 390, right: 410, top: 100, bottom: 520 }, 200, { left: 240, top: 12, width: 320 }],
  ])('%s', (_, link, height, expected) => {
    expect(placeCard(link, height, viewport)).toEqual(expected);
  });

  it('is at most the window width less 24 px', () => {
    expect(placeCard({ left: 0, right: 10, top: 0, bottom: 10 }, 50, { width: 300, height: 600 }).width).toBe(276);
  });
});

function Answer({ text }: { text: string }) {
  const render = useWordLinks();
  return <div data-testid="answer">{render ? render(text) : text}</div>;
}

describe('dictionary card', () => {
  beforeAll(async () => {
    await i18next.use(initReactI18next).init({ ...i18nOptions, lng: 'en' });
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  function mount(enabled: boolean, lookup: DictionaryLookup, onOpenDetails = vi.fn()) {
    vi.useFakeTimers();
    const ui = (on: boolean) => (
      <SWRConfig value={{ provider: () => new Map() }}>
        <MantineProvider>
          <DictionaryCardProvider enabled={on} onOpenDetails={onOpenDetails} lookup={lookup}>
            <Answer text="run and hide" />
          </DictionaryCardProvider>
        </MantineProvider>
      </SWRConfig>
    );
    const result = render(ui(enabled));
    return { ...result, rerenderEnabled: (on: boolean) => result.rerender(ui(on)), onOpenDetails };
  }
  const link = (word: string) => document.querySelector(`[data-word-link="${word}"]`) as HTMLElement;
  const card = () => screen.queryByTestId('dictionary-card');
  const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

  it('opens 220 ms after the pointer enters a word and closes 130 ms after it leaves, kept open while on the card', async () => {
    const { lookup, asked } = fakeService({});
    mount(true, lookup);
    fireEvent.mouseEnter(link('run'));
    await advance(200);
    expect(card()).toBeNull();
    await advance(20);
    expect(card()).not.toBeNull();
    expect(card()!.getAttribute('aria-label')).toBe('Definition of Run');
    expect(screen.getAllByTestId('dictionary-meaning')).toHaveLength(2);
    fireEvent.mouseLeave(link('run'));
    await advance(100);
    fireEvent.mouseEnter(card()!);
    await advance(500);
    expect(card()).not.toBeNull();
    fireEvent.mouseLeave(card()!);
    await advance(120);
    expect(card()).not.toBeNull();
    await advance(10);
    expect(card()).toBeNull();
    expect(asked).toHaveLength(1);
  });

  it('a pointer passing over the words asks for none of them', async () => {
    const { lookup, asked } = fakeService({});
    mount(true, lookup);
    for (const word of ['run', 'and', 'hide']) {
      fireEvent.mouseEnter(link(word));
      await advance(100);
      fireEvent.mouseLeave(link(word));
    }
    await advance(1000);
    expect(asked).toEqual([]);
    expect(card()).toBeNull();
  });

  it('shows a 404 word as not found without asking twice, and a 500 word as unavailable, asking every time', async () => {
    const { lookup, asked } = fakeService({ run: 404, hide: 500 });
    mount(true, lookup);
    for (let i = 0; i < 2; i++) {
      for (const [word, caption] of [
        ['run', 'No concise definition found'],
        ['hide', 'Preview unavailable'],
      ]) {
        fireEvent.focus(link(word));
        await advance(0);
        expect(card()!.textContent).toContain(caption);
        fireEvent.keyDown(window, { key: 'Escape' });
        await advance(0);
        expect(card()).toBeNull();
      }
    }
    expect(asked.map((a) => a.split('/').at(-1))).toEqual(['run', 'hide', 'hide']);
  });

  it('a click or Enter on a word, or the card button, hands the word to the view', async () => {
    const { lookup } = fakeService({});
    const { onOpenDetails } = mount(true, lookup);
    fireEvent.click(link('hide'));
    fireEvent.keyDown(link('and'), { key: 'Enter' });
    fireEvent.focus(link('run'));
    await advance(0);
    fireEvent.click(screen.getByText('Open full definition'));
    expect(onOpenDetails.mock.calls.map((c) => c[0])).toEqual(['hide', 'and', 'run']);
    expect(card()).toBeNull();
  });

  it('while disabled the answer is plain text and nothing opens', async () => {
    const { lookup, asked } = fakeService({});
    const { rerenderEnabled } = mount(false, lookup);
    expect(link('run')).toBeNull();
    expect(screen.getByTestId('answer').textContent).toBe('run and hide');
    rerenderEnabled(true);
    fireEvent.focus(link('run'));
    await advance(0);
    expect(card()).not.toBeNull();
    rerenderEnabled(false);
    await advance(0);
    expect(card()).toBeNull();
    expect(asked).toHaveLength(1);
  });

  it('closes at once on a scroll or a window resize', async () => {
    const { lookup } = fakeService({});
    mount(true, lookup);
    for (const event of [new Event('scroll'), new Event('resize')]) {
      fireEvent.focus(link('run'));
      await advance(0);
      expect(card()).not.toBeNull();
      act(() => void (event.type === 'scroll' ? document.body.dispatchEvent(event) : window.dispatchEvent(event)));
      expect(card()).toBeNull();
      fireEvent.blur(link('run'));
    }
  });
});
