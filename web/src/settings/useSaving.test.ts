import { describe, expect, it } from 'vitest';
import { runSave } from './useSaving';

async function trace(save: () => Promise<void>) {
  const states: boolean[] = [];
  const shown: string[] = [];
  const ok = await runSave(save, (s) => states.push(s), (t) => shown.push(t));
  return { ok, states, shown };
}

describe('a save with feedback', () => {
  it('is busy while it runs and says nothing when it succeeds', async () => {
    expect(await trace(async () => undefined)).toEqual({ ok: true, states: [true, false], shown: [] });
  });

  it.each([
    ['a command error text', 'forbidden path: /x/config.json.tmp', 'forbidden path: /x/config.json.tmp'],
    ['a refused call', new Error('Command plugin:fs|rename not allowed by ACL'), 'Command plugin:fs|rename not allowed by ACL'],
  ])('clears the busy state and shows %s when it fails', async (_name, thrown, text) => {
    expect(
      await trace(async () => {
        throw thrown;
      }),
    ).toEqual({ ok: false, states: [true, false], shown: [text] });
  });
});
