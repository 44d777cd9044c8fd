import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell } from '../../tests/support/fakeShell';
import { invalidateDesktopSettingsCache } from '../settings/store';
import { detectLanguage } from './detectLanguage';

type Answer = Response | Error;

// The desktop HTTP fetch, faked: each request is recorded and answered in turn.
const fetched: { url: string; init: RequestInit }[] = [];
let answers: Answer[] = [];
vi.mock('../settings/desktopFetch', () => ({
  desktopFetch: async (url: string, init: RequestInit = {}) => {
    fetched.push({ url, init });
    const answer = answers.shift();
    if (!answer) throw new Error(`unexpected request to ${url}`);
    if (answer instanceof Error) throw answer;
    return answer;
  },
}));

const json = (value: unknown, status = 200) => new Response(JSON.stringify(value), { status });
const text = (body: string, status = 200) => new Response(body, { status });

let warn: ReturnType<typeof vi.spyOn>;

function useEngine(engine?: string) {
  (globalThis as Record<string, unknown>).window = globalThis;
  const shell = installFakeShell(globalThis as Record<string, unknown>, {
    label: 'translator',
    config: JSON.stringify(engine === undefined ? {} : { languageDetectionEngine: engine }),
  });
  invalidateDesktopSettingsCache();
  return shell;
}

beforeEach(() => {
  fetched.length = 0;
  answers = [];
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => warn.mockRestore());

// Russian, so that a fallback to the local heuristic shows in the answer.
const RUSSIAN = 'Привет мир';

describe('Baidu detector', () => {
  beforeEach(() => useEngine('baidu'));

  it('posts the text as the form-encoded query parameter, without a body', async () => {
    answers = [json({ lan: 'en' })];
    expect(await detectLanguage('hello world & more')).toBe('en');
    expect(fetched).toEqual([{ url: 'https://fanyi.baidu.com/langdetect?query=hello+world+%26+more', init: { method: 'POST' } }]);
  });

  it.each([
    ['zh', 'zh-Hans'], ['cht', 'zh-Hant'], ['en', 'en'], ['jp', 'ja'], ['kor', 'ko'], ['fra', 'fr'],
    ['spa', 'es'], ['ru', 'ru'], ['de', 'de'], ['it', 'it'], ['tr', 'tr'], ['pt', 'pt'], ['vie', 'vi'],
    ['id', 'id'], ['th', 'th'], ['ar', 'ar'], ['hi', 'hi'], ['per', 'fa'],
    ['xx', 'ru'], ['ja', 'ru'], ['toString', 'ru'],
  ])('maps lan %j to %s', async (lan, code) => {
    answers = [json({ lan })];
    expect(await detectLanguage(RUSSIAN)).toBe(code);
    expect(warn).not.toHaveBeenCalled();
  });

  it('is the engine of the default settings', async () => {
    useEngine(undefined);
    answers = [json({ lan: 'kor' })];
    expect(await detectLanguage('x')).toBe('ko');
    expect(fetched[0].url).toBe('https://fanyi.baidu.com/langdetect?query=x');
  });
});

describe('Google detector', () => {
  beforeEach(() => useEngine('google'));

  it('gets the single-text endpoint with its fixed query and the percent-encoded text', async () => {
    answers = [json([null, null, 'en'])];
    expect(await detectLanguage('hello world+1')).toBe('en');
    expect(fetched).toEqual([
      {
        url:
          'https://translate.googleapis.com/translate_a/single?dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss&dt=t' +
          '&client=gtx&sl=auto&tl=zh-CN&hl=zh-CN&ie=UTF-8&oe=UTF-8&otf=1&ssel=0&tsel=0&kc=7&q=hello%20world%2B1',
        init: { method: 'GET', headers: { 'content-type': 'application/json' } },
      },
    ]);
  });

  it.each([
    ['zh-CN', 'zh-Hans'], ['zh-TW', 'zh-Hant'], ['ja', 'ja'], ['mn', 'mn'], ['fa', 'fa'], ['vi', 'vi'],
    ['sw', 'ru'], [null, 'ru'],
  ])('maps the third element %j to %s', async (detected, code) => {
    answers = [json([[['Привет']], null, detected])];
    expect(await detectLanguage(RUSSIAN)).toBe(code);
  });

  it('falls back when the third element is missing', async () => {
    answers = [json([[['Привет']]])];
    expect(await detectLanguage(RUSSIAN)).toBe('ru');
  });
});

describe('Bing detector', () => {
  beforeEach(() => useEngine('bing'));

  const agent =
    'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/113.0.0.0 Safari/537.36 Edg/113.0.1774.42';

  it('takes a token, then posts the text to the detector with the browser headers', async () => {
    answers = [text('the-token'), json([{ language: 'fr', score: 1 }])];
    expect(await detectLanguage('bonjour "toi"')).toBe('fr');
    expect(fetched).toEqual([
      { url: 'https://edge.microsoft.com/translate/auth', init: { method: 'GET', headers: { 'User-Agent': agent } } },
      {
        url: 'https://api-edge.cognitive.microsofttranslator.com/detect?api-version=3.0',
        init: {
          method: 'POST',
          body: '[{"Text":"bonjour \\"toi\\""}]',
          headers: {
            accept: '*/*',
            'accept-language': 'zh-TW,zh;q=0.9,ja;q=0.8,zh-CN;q=0.7,en-US;q=0.6,en;q=0.5',
            authorization: 'Bearer the-token',
            'cache-control': 'no-cache',
            'content-type': 'application/json',
            pragma: 'no-cache',
            'sec-ch-ua': '"Microsoft Edge";v="113", "Chromium";v="113", "Not-A.Brand";v="24"',
            'sec-ch-ua-mobile': '?0',
            'sec-ch-ua-platform': '"Windows"',
            'sec-fetch-dest': 'empty',
            'sec-fetch-mode': 'cors',
            'sec-fetch-site': 'cross-site',
            Referer: 'https://www.bing.com/translator',
            'Referrer-Policy': 'strict-origin-when-cross-origin',
            'User-Agent': agent,
          },
        },
      },
    ]);
  });

  it('passes its code on unchanged, even one outside the table', async () => {
    answers = [text('t'), json([{ language: 'sr-Latn' }])];
    expect(await detectLanguage(RUSSIAN)).toBe('sr-Latn');
  });

  it.each([
    ['a failed token request', [text('no', 401)], 1],
    ['a detector error status', [text('t'), json({ error: 'x' }, 500)], 2],
    ['an empty answer', [text('t'), json([])], 2],
    ['an empty code', [text('t'), json([{ language: '' }])], 2],
  ])('falls back to local detection on %s', async (_, given, requests) => {
    answers = given as Answer[];
    expect(await detectLanguage(RUSSIAN)).toBe('ru');
    expect(fetched).toHaveLength(requests);
    expect(warn).not.toHaveBeenCalled();
    // Each body is read or cancelled: an unread one would hold its connection.
    expect((given as Response[]).map((r) => r.bodyUsed)).toEqual(given.map(() => true));
  });
});

describe('detectLanguage', () => {
  it.each(['local', 'deepl', 'toString'])('detects locally, without a request, for the engine %j', async (engine) => {
    useEngine(engine);
    expect(await detectLanguage(RUSSIAN)).toBe('ru');
    expect(fetched).toHaveLength(0);
  });

  it('detects locally when the settings cannot be read', async () => {
    const shell = useEngine('baidu');
    shell.commands.get_config_content = () => {
      throw 'config unreadable';
    };
    expect(await detectLanguage(RUSSIAN)).toBe('ru');
    expect(fetched).toHaveLength(0);
  });

  it('falls back quietly on a status outside 2xx', async () => {
    useEngine('baidu');
    answers = [json({ lan: 'en' }, 503)];
    expect(await detectLanguage(RUSSIAN)).toBe('ru');
    expect(warn).not.toHaveBeenCalled();
  });

  it.each([
    ['a failed request', new Error('connection refused')],
    ['an answer that is not JSON', text('<html>')],
  ])('warns and falls back on %s', async (_, answer) => {
    useEngine('baidu');
    answers = [answer];
    expect(await detectLanguage(RUSSIAN)).toBe('ru');
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0][0]).toBe('remote language detection failed, falling back to local detection:');
    expect(warn.mock.calls[0][1]).toBeInstanceOf(Error);
  });

  it('sends and looks at the first 1,000 characters only', async () => {
    useEngine('google');
    const long = 'a'.repeat(999) + 'bc';
    answers = [json([null, null, 'xx'])];
    expect(await detectLanguage(long)).toBe('en');
    expect(fetched[0].url.endsWith(`&q=${'a'.repeat(999)}b`)).toBe(true);
  });
});
