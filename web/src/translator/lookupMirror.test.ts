import { describe, expect, it } from 'vitest';
import { createLookupMirror, type MirroredView, type TranslatedTextChunk } from './lookupMirror';

describe('lookup mirror', () => {
  it('sends done false before and during a run, true once when it ends, then true while something is shown', () => {
    const sent: TranslatedTextChunk[] = [];
    const mirror = createLookupMirror((c) => sent.push(c));
    const steps: MirroredView[] = [
      { answer: '', translating: false, error: '' },
      { answer: '', translating: false, error: '' },
      { answer: '', translating: true, error: '' },
      { answer: 'Bon', translating: true, error: '' },
      { answer: 'Bonjour', translating: true, error: '' },
      { answer: 'Bonjour', translating: false, error: '' },
      { answer: 'Bonjour!', translating: false, error: '' },
      { answer: '', translating: false, error: '' },
      { answer: '', translating: true, error: '' },
      { answer: '', translating: false, error: '' },
      { answer: '', translating: false, error: 'Error text' },
    ];
    steps.forEach(mirror);
    expect(sent.map((c) => [c.text, c.error, c.done])).toEqual([
      ['', '', false],
      ['', '', false],
      ['Bon', '', false],
      ['Bonjour', '', false],
      ['Bonjour', '', true],
      ['Bonjour!', '', true],
      ['', '', false],
      ['', '', false],
      ['', '', true],
      ['', 'Error text', true],
    ]);
  });
});
