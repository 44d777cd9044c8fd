import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ImageInput, type ImageInputServices } from './imageInput';

const PNG = '/home/u/shot.png';

// A translation state and the file system, recogniser and timers of a test.
function setUp(files: Record<string, number> = { [PNG]: 100 }) {
  const events: string[] = [];
  const target = {
    beginRecognition: () => events.push('clear'),
    submitRecognisedText: async (text: string) => void events.push(`text ${text}`),
  };
  // One per recognition asked for, in order.
  const jobs: { finish: (text: string) => void; fail: (e: unknown) => void }[] = [];
  const services: ImageInputServices = {
    sizeOfDropped: async (path) => {
      events.push(`stat ${path}`);
      if (!(path in files)) throw new Error(`forbidden path: ${path}`);
      return files[path];
    },
    readDropped: async (path) => {
      events.push(`read ${path}`);
      return new Uint8Array(files[path]);
    },
    recognize: (image) => {
      events.push(`recognise ${image.size}`);
      return new Promise((finish, fail) => void jobs.push({ finish, fail }));
    },
  };
  const input = new ImageInput(target, services);
  const last = () => jobs[jobs.length - 1];
  return {
    input,
    events,
    jobs,
    finish: (text: string) => last().finish(text),
    fail: (e: unknown) => last().fail(e),
    view: () => input.getSnapshot(),
  };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('refused images', () => {
  it.each([
    [[], 'Only one file can be uploaded at a time.', []],
    [[PNG, '/home/u/b.png'], 'Only one file can be uploaded at a time.', []],
    [['/home/u/paper.pdf'], 'invalid file type', []],
    [['/home/u/big.png'], 'File size must be less than 1MB', ['stat /home/u/big.png']],
    [['/home/u/gone.png'], 'forbidden path: /home/u/gone.png', ['stat /home/u/gone.png']],
  ])('dropping %j shows "%s" and leaves the state alone', async (paths, alert, calls) => {
    const { input, events, view } = setUp({ [PNG]: 100, '/home/u/big.png': 2 * 1_048_576 });
    await input.dropPaths(paths);
    expect(view()).toEqual({ recognising: false, status: '', alert });
    expect(events).toEqual(calls);
    input.dismissAlert();
    expect(view().alert).toBe('');
  });

  it.each([
    [[new Blob(['x'], { type: 'image/png' }), new Blob(['y'], { type: 'image/png' })], 'Only one file can be uploaded at a time.'],
    [[new Blob(['%PDF'], { type: 'application/pdf' })], 'invalid file type'],
    [[new Blob([new Uint8Array(1_048_577)], { type: 'image/png' })], 'File size must be less than 1MB'],
  ])('picking files %# shows "%s"', async (files, alert) => {
    const { input, events, view } = setUp();
    await input.pickFiles(files);
    expect(view().alert).toBe(alert);
    expect(events).toEqual([]);
  });
});

describe('recognition', () => {
  it('empties the state, shows its progress, hands the text over and keeps "OCR Success" for 1,500 ms', async () => {
    const { input, events, finish, view } = setUp();
    const dropped = input.dropPaths([PNG]);
    await settle();
    expect(events).toEqual([`stat ${PNG}`, `read ${PNG}`, 'clear', 'recognise 100']);
    expect(view()).toEqual({ recognising: true, status: 'OCR Processing...', alert: '' });
    finish('Hello there\n');
    await dropped;
    expect(events.at(-1)).toBe('text Hello there\n');
    expect(view()).toEqual({ recognising: false, status: 'OCR Success', alert: '' });
    await vi.advanceTimersByTimeAsync(1_499);
    expect(view().status).toBe('OCR Success');
    await vi.advanceTimersByTimeAsync(1);
    expect(view().status).toBe('');
  });

  it('recognises a picked image file as it is', async () => {
    const { input, events, finish } = setUp();
    const picked = input.pickFiles([new Blob(['12345'], { type: 'image/jpeg' })]);
    await settle();
    finish('Picked');
    await picked;
    expect(events).toEqual(['clear', 'recognise 5', 'text Picked']);
  });

  it('reports a failed recognition as the alert, never as a success', async () => {
    const { input, events, fail, view } = setUp();
    const dropped = input.dropPaths([PNG]);
    await settle();
    fail('Error attempting to read image.');
    await dropped;
    expect(view()).toEqual({ recognising: false, status: '', alert: 'Error attempting to read image.' });
    expect(events.some((e) => e.startsWith('text'))).toBe(false);
  });

  it('hands over only the text of the latest image', async () => {
    const { input, events, jobs, view } = setUp({ [PNG]: 100, '/home/u/second.png': 200 });
    const first = input.dropPaths([PNG]);
    await settle();
    const second = input.dropPaths(['/home/u/second.png']);
    await settle();
    jobs[0].finish('first');
    await first;
    expect(view()).toMatchObject({ recognising: true, status: 'OCR Processing...' });
    jobs[1].finish('second');
    await second;
    expect(events.filter((e) => e.startsWith('text'))).toEqual(['text second']);
  });
});
