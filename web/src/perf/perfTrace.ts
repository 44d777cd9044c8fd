// Request timing: one active trace per page collects labelled marks from the
// click to the first painted text; finishing it keeps a summary in a history
// of 20 and, while tracing is on, prints a report and hands a one-line summary
// to the native side, which prints it on standard output.

import { commands } from '../bindings';
import { isDesktopShell } from '../shell';

export type MetaValue = string | number | boolean | null;

export interface Mark {
  label: string;
  at: number;
}

export interface Phase {
  label: string;
  delta: number;
}

export interface TraceSummary {
  name: string;
  reason: string;
  total: number;
  phases: Phase[];
  marks: Mark[];
  meta: Record<string, MetaValue>;
  line: string;
  report: string;
}

// Times are in milliseconds; halves round upward.
export const round1 = (ms: number) => Math.floor(ms * 10 + 0.5) / 10;

const clock = (): number => (typeof performance !== 'undefined' ? performance.now() : Date.now());

export class PerfTrace {
  readonly startedAt = clock();
  readonly meta = new Map<string, MetaValue>();
  readonly marks: Mark[] = [{ label: 'start', at: 0 }];
  finished = false;

  constructor(
    readonly name: string,
    meta: Record<string, MetaValue | undefined> = {},
  ) {
    for (const [k, v] of Object.entries(meta)) if (v !== undefined) this.meta.set(k, v);
  }

  mark(label: string) {
    if (!this.finished) this.marks.push({ label, at: round1(clock() - this.startedAt) });
  }
}

function metaText(meta: Map<string, MetaValue>): string {
  const parts: string[] = [];
  for (const [k, v] of meta) {
    if (v === '') continue;
    const text = typeof v === 'number' && !Number.isInteger(v) ? String(round1(v)) : String(v);
    parts.push(`${k}=${text}`);
  }
  return parts.join(' ');
}

export function summarize(trace: PerfTrace, reason: string): TraceSummary {
  const marks = trace.marks.map((m) => ({ ...m }));
  const phases: Phase[] = [];
  for (let i = 1; i < marks.length; i++) {
    const [prev, cur] = [marks[i - 1], marks[i]];
    if (prev.label !== cur.label) phases.push({ label: `${prev.label}->${cur.label}`, delta: round1(cur.at - prev.at) });
  }
  const total = marks[marks.length - 1].at;
  const meta = metaText(trace.meta);
  const head = `[ttft] ${trace.name} total=${total}ms reason=${reason}`;
  let line = meta ? `${head} ${meta}` : head;
  if (phases.length) line += ' | ' + phases.map((p) => `${p.label} ${p.delta}`).join(' | ');
  const report = [
    `${head} ${meta}`.trimEnd(),
    ...phases.map((p) => `    ${p.label.padEnd(34)} ${String(p.delta).padStart(8)}ms`),
  ].join('\n');
  return { name: trace.name, reason, total, phases, marks, meta: Object.fromEntries(trace.meta), line, report };
}

const quote = (field: string) => `"${field.replaceAll('"', '""')}"`;

export function toCsv(history: TraceSummary[]): string {
  const rows = history.map((s) =>
    [s.name, s.reason, String(s.total), JSON.stringify(s.phases.map((p) => `${p.label}=${p.delta}`)), JSON.stringify(s.meta)]
      .map(quote)
      .join(','),
  );
  return ['name,reason,total,phases,meta', ...rows].join('\n');
}

const HISTORY_SIZE = 20;
const SWITCH_KEY = 'translate-perf';

let active: PerfTrace | undefined;
let history: TraceSummary[] = [];
let override: boolean | undefined;

function storedSwitch(): string | null {
  try {
    return globalThis.localStorage?.getItem(SWITCH_KEY) ?? null;
  } catch {
    return null;
  }
}

function storeSwitch(value: 'on' | 'off') {
  try {
    globalThis.localStorage?.setItem(SWITCH_KEY, value);
  } catch {
    // Without local storage the in-memory override still holds for this page.
  }
}

export function isTracingOn(): boolean {
  if (override !== undefined) return override;
  const stored = storedSwitch();
  if (stored === 'off') return false;
  if (stored === 'on') return true;
  return isDesktopShell();
}

async function handOver(line: string) {
  if (!isDesktopShell()) return;
  try {
    await commands.logPerfLine(line);
  } catch {
    // Timing is diagnostics only; a lost line changes nothing else.
  }
}

export function startTrace(name: string, meta?: Record<string, MetaValue | undefined>): PerfTrace {
  finishTrace('superseded', { silent: true });
  active = new PerfTrace(name, meta);
  return active;
}

export function ensureTrace(name: string, meta?: Record<string, MetaValue | undefined>): PerfTrace {
  return active ?? startTrace(name, meta);
}

export function markTrace(label: string): void {
  active?.mark(label);
}

export function markTraceOnce(label: string): void {
  if (active && !active.marks.some((m) => m.label === label)) active.mark(label);
}

export function setTraceMeta(key: string, value: MetaValue | undefined): void {
  if (active && value !== undefined) active.meta.set(key, value);
}

export interface NativeTimings {
  clientMs?: number;
  headersMs?: number;
  firstChunkMs?: number;
}

export function recordNativeTimings(t: NativeTimings): void {
  setTraceMeta('native.client', t.clientMs);
  setTraceMeta('native.send', t.headersMs);
  setTraceMeta('native.first-chunk', t.firstChunkMs);
}

export function finishTrace(
  reason = 'done',
  options: { silent?: boolean; trace?: PerfTrace } = {},
): TraceSummary | undefined {
  const trace = active;
  if (!trace || (options.trace && options.trace !== trace)) return undefined;
  active = undefined;
  trace.finished = true;
  const summary = summarize(trace, reason);
  history = [...history, summary].slice(-HISTORY_SIZE);
  if (!options.silent && isTracingOn()) {
    try {
      console.info(summary.report);
    } catch {
      // A console that cannot print loses the report only.
    }
    void handOver(summary.line);
  }
  return summary;
}

export const translatePerf = {
  enable() {
    override = true;
    storeSwitch('on');
  },
  disable() {
    override = false;
    storeSwitch('off');
  },
  last: () => history[history.length - 1],
  all: () => [...history],
  csv: () => toCsv(history),
  clear() {
    history = [];
  },
  active: () => active,
};

declare global {
  interface Window {
    __translatePerf?: typeof translatePerf;
  }
}

export function installPerfGlobal(): void {
  window.__translatePerf = translatePerf;
}
