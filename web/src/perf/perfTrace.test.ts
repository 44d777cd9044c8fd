import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import {
  ensureTrace,
  finishTrace,
  markTrace,
  markTraceOnce,
  PerfTrace,
  recordNativeTimings,
  round1,
  setTraceMeta,
  startTrace,
  summarize,
  toCsv,
  translatePerf,
} from './perfTrace';

// A trace with marks at fixed times, built without the clock.
function traceWith(name: string, marks: [string, number][], meta: Record<string, string | number> = {}) {
  const t = new PerfTrace(name, meta);
  t.marks.push(...marks.map(([label, at]) => ({ label, at })));
  return t;
}

describe('trace summary', () => {
  it('rounds halves upward to one decimal', () => {
    expect([round1(0.05), round1(1.25), round1(2.349), round1(-0.05)]).toEqual([0.1, 1.3, 2.3, 0]);
  });

  it('writes the line and the report', () => {
    const t = traceWith(
      'translate',
      [
        ['dispatch', 2.5],
        ['headers', 120.25],
        ['first-byte', 130],
        ['first-byte', 131],
        ['paint', 150.75],
      ],
      { mode: 'translate', provider: 'OpenAI', chars: 12, empty: '', ratio: 1.26 },
    );
    const s = summarize(t, 'stop');
    expect(s.total).toBe(150.75);
    expect(s.phases).toEqual([
      { label: 'start->dispatch', delta: 2.5 },
      { label: 'dispatch->headers', delta: 117.8 },
      { label: 'headers->first-byte', delta: 9.8 },
      { label: 'first-byte->paint', delta: 19.8 },
    ]);
    expect(s.line).toBe(
      '[ttft] translate total=150.75ms reason=stop mode=translate provider=OpenAI chars=12 ratio=1.3' +
        ' | start->dispatch 2.5 | dispatch->headers 117.8 | headers->first-byte 9.8 | first-byte->paint 19.8',
    );
    expect(s.report).toBe(
      [
        '[ttft] translate total=150.75ms reason=stop mode=translate provider=OpenAI chars=12 ratio=1.3',
        '    start->dispatch                         2.5ms',
        '    dispatch->headers                     117.8ms',
        '    headers->first-byte                     9.8ms',
        '    first-byte->paint                      19.8ms',
      ].join('\n'),
    );
  });

  it('writes a trace with only its start mark without phases', () => {
    const s = summarize(new PerfTrace('translate'), 'closed');
    expect(s).toMatchObject({ total: 0, phases: [], line: '[ttft] translate total=0ms reason=closed' });
    expect(s.report).toBe('[ttft] translate total=0ms reason=closed');
  });

  it('writes the history as CSV with quoted fields', () => {
    const s = summarize(traceWith('tr"x', [['paint', 5]], { to: 'en' }), 'done');
    expect(toCsv([s])).toBe(
      'name,reason,total,phases,meta\n"tr""x","done","5","[""start->paint=5""]","{""to"":""en""}"',
    );
  });
});

describe('the active trace', () => {
  let shell: FakeShell;
  let info: ReturnType<typeof vi.spyOn>;

  beforeEach(() => {
    (globalThis as Record<string, unknown>).window = globalThis;
    shell = installFakeShell(globalThis as Record<string, unknown>, { label: 'translator' });
    const store = new Map<string, string>();
    (globalThis as Record<string, unknown>).localStorage = {
      getItem: (k: string) => store.get(k) ?? null,
      setItem: (k: string, v: string) => void store.set(k, v),
    };
    info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
    finishTrace('reset', { silent: true });
    translatePerf.clear();
  });

  afterEach(() => {
    info.mockRestore();
    delete (globalThis as Record<string, unknown>).localStorage;
  });

  const linesSent = async () => {
    await new Promise((r) => setTimeout(r, 0));
    return shell.calls.filter((c) => c.cmd === 'log_perf_line').map((c) => c.args.line);
  };

  it('prints the report and hands the line to the native side on finish', async () => {
    const t = startTrace('translate', { mode: 'translate', provider: undefined });
    markTrace('prompt');
    markTraceOnce('paint');
    markTraceOnce('paint');
    setTraceMeta('model', 'gpt');
    setTraceMeta('ignored', undefined);
    recordNativeTimings({ clientMs: 3 });
    const s = finishTrace('stop', { trace: t })!;
    expect(s.marks.map((m) => m.label)).toEqual(['start', 'prompt', 'paint']);
    expect(s.meta).toEqual({ mode: 'translate', model: 'gpt', 'native.client': 3 });
    expect(info).toHaveBeenCalledWith(s.report);
    expect(await linesSent()).toEqual([s.line]);
    expect(translatePerf.active()).toBeUndefined();
    markTrace('late');
    expect(t.marks).toHaveLength(3);
  });

  it('supersedes a running trace silently, and ignores a finish for a superseded one', async () => {
    const first = startTrace('translate');
    const second = startTrace('translate');
    expect(translatePerf.all().map((s) => s.reason)).toEqual(['superseded']);
    expect(finishTrace('done', { trace: first })).toBeUndefined();
    expect(translatePerf.active()).toBe(second);
    expect(ensureTrace('other')).toBe(second);
    expect(info).not.toHaveBeenCalled();
    expect(await linesSent()).toEqual([]);
  });

  it('keeps the last 20 summaries', () => {
    for (let i = 0; i < 21; i++) {
      startTrace(`t${i}`);
      finishTrace('done', { silent: true });
    }
    const names = translatePerf.all().map((s) => s.name);
    expect(names).toHaveLength(20);
    expect(names[0]).toBe('t1');
    expect(translatePerf.last().name).toBe('t20');
  });

  it('with the switch off keeps the history but prints and sends nothing', async () => {
    localStorage.setItem('translate-perf', 'off');
    startTrace('translate');
    expect(finishTrace()).toBeDefined();
    expect(translatePerf.all()).toHaveLength(1);
    expect(info).not.toHaveBeenCalled();
    expect(await linesSent()).toEqual([]);
  });

  it('follows the in-memory switch before the stored one', async () => {
    translatePerf.disable();
    expect(localStorage.getItem('translate-perf')).toBe('off');
    localStorage.setItem('translate-perf', 'on');
    startTrace('a');
    finishTrace();
    expect(await linesSent()).toEqual([]);
    translatePerf.enable();
    startTrace('b');
    finishTrace();
    expect(await linesSent()).toHaveLength(1);
  });
});
