import { describe, expect, it } from 'vitest';
import { noticeFor, SUPPORTED_COUNTRIES, traceCountry, wantsCountryCheck } from './countryCheck';

describe('country check', () => {
  it('holds the 163 supported countries', () => {
    expect(SUPPORTED_COUNTRIES.size).toBe(163);
  });

  it.each([
    ['fl=1f\nh=chatgpt.com\nip=1.2.3.4\nloc=DE\ntls=TLSv1.3\n', 'DE', undefined],
    ['loc=CN\n', 'CN', { kind: 'unsupported', country: 'CN' }],
    ['ip=1.2.3.4\n', undefined, { kind: 'undetected' }],
    ['loc=\n', undefined, { kind: 'undetected' }],
    ['<html>blocked</html>', undefined, { kind: 'undetected' }],
  ])('%j', (trace, country, notice) => {
    expect(traceCountry(trace)).toBe(country);
    expect(noticeFor(traceCountry(trace))).toEqual(notice);
  });

  it.each([
    [{ apiURL: 'https://api.openai.com', provider: 'OpenAI' }, true],
    [{ apiURL: 'https://api.openai.com/', provider: 'ChatGPT' }, true],
    [{ apiURL: 'https://api.openai.com', provider: 'Claude' }, false],
    [{ apiURL: 'http://127.0.0.1:8080', provider: 'OpenAI' }, false],
  ])('%j asks: %s', (settings, asks) => {
    expect(wantsCountryCheck(settings)).toBe(asks);
  });
});
