import { afterEach, describe, expect, it, vi } from 'vitest';

const toast = vi.hoisted(() => vi.fn());
vi.mock('sonner', () => ({ toast }));

import { exportCollection } from './exportCollection';

const record = { word: 'w', reviewCount: 1, description: 'd', updatedAt: '2', createdAt: '1' };

function shellWith(writeTextFile: (...args: unknown[]) => Promise<void>) {
  vi.stubGlobal('window', { __QUOLVA__: { fs: { writeTextFile } } });
}

afterEach(() => {
  vi.unstubAllGlobals();
  toast.mockReset();
});

describe('exportCollection', () => {
  it('writes "<name>.csv" on the desktop, then shows the toast', async () => {
    const write = vi.fn(async () => undefined);
    shellWith(write);
    await exportCollection('quolva-translator-collection-5', [record]);
    expect(write).toHaveBeenCalledWith(
      'quolva-translator-collection-5.csv',
      'word,reviewCount,description,updatedAt,createdAt,\r\n"w","1","d",\t2,"1",\r\n',
      { baseDir: 'Desktop' },
    );
    expect(toast).toHaveBeenCalledWith('CSV file saved on Desktop', { duration: 5000, icon: '👏' });
  });

  it.each([
    ['no words', [], async () => undefined],
    ['a refused write', [record], async () => Promise.reject(new Error('refused'))],
  ])('with %s shows no toast and does not reject', async (_name, records, writeTextFile) => {
    const write = vi.fn(writeTextFile);
    shellWith(write);
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await exportCollection('n', records);
    expect(write).toHaveBeenCalledTimes(records.length);
    expect(toast).not.toHaveBeenCalled();
    log.mockRestore();
  });
});
