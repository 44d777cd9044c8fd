#!/usr/bin/python3
"""Streaming benchmark: 10,000 small server-sent events over loopback, the
time from the server's write of each event to its handler in the page (the
program's fetch_stream; the page's clock has a resolution of 1 ms and is set
against the wall clock by pinging the page), beside the same time for a plain libcurl client
reading the same stream (curl_reader) in the same run. Prints the median and
the 99th percentile of both and the program's figures as ratios to the
baseline's, and the CPU time that each event costs the program's processes
and the baseline. See ../README.md."""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))
sys.path.insert(0, str(REPO / "bench" / "startup"))
sys.path.insert(0, str(REPO / "bench"))

import process_tree  # noqa: E402
from page_clock import page_clock_offset_us  # noqa: E402
from support.desktop import Desktop  # noqa: E402
from support.program import Program  # noqa: E402
from support.sse_server import SseServer  # noqa: E402

DEFAULT_BUILD = REPO / "build" / "test"

# The goals: CPU per event at most this many times the baseline's, and a
# median latency at most this far above the baseline's (the floor).
GOAL_CPU_RATIO = 3.0
GOAL_MEDIAN_ABOVE_FLOOR_US = 1000.0
TICKS = os.sysconf("SC_CLK_TCK")

PAGE = """
const id = 'bench';
const latencies = [];
let pending = '';
const api = window.__QUOLVA__;
const off = await api.event.listen('fetch-stream-chunk', (e) => {
  if (e.payload.id !== id) return;
  const arrived = (performance.timeOrigin + performance.now()) * 1000;
  pending += e.payload.data;
  let at;
  while ((at = pending.indexOf('\\n\\n')) >= 0) {
    const sent = Number(pending.slice(6, at)) / 1000;
    latencies.push(arrived - sent);
    pending = pending.slice(at + 2);
  }
});
await api.core.invoke('fetch_stream', {id, url: %s, optionsStr: '{"method":"GET"}'});
await off();
return latencies;
"""


def paced_events(count, gap_s):
    """Writes `count` events "data: <wall-clock ns>\\n\\n", one write each, `gap_s` apart."""
    def handle(r, request):
        r.head(200, "OK", (("Content-Type", "text/event-stream"),))
        due = time.perf_counter()
        for _ in range(count):
            due += gap_s
            while time.perf_counter() < due:
                pass
            r.write(b"data: %d\n\n" % time.time_ns())
        r.end()
    return handle


def cpu_seconds(pid):
    """User and system time of a process and all its threads, ended ones included; 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return 0.0
    fields = stat[stat.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def tree_cpu(root):
    """{(pid, name): CPU seconds} of the process and its descendants."""
    return {(pid, process_tree.name(pid)): cpu_seconds(pid) for pid in process_tree.descendants(root)}


def thread_cpu(pid):
    """{(tid, thread name): CPU seconds} of the live threads of a process."""
    found = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                found[(int(tid), f.read().strip())] = cpu_seconds(f"{pid}/task/{tid}")
        except OSError:
            pass
    return found


def cpu_spent(before, after):
    """CPU seconds spent between two tree_cpu() readings, by process name."""
    spent = {}
    for key, seconds in after.items():
        spent[key[1]] = spent.get(key[1], 0.0) + seconds - before.get(key, 0.0)
    return spent


def child_cpu_seconds(argv):
    """Runs a program to its end; answers its output and the CPU time it took."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(argv, capture_output=True, text=True, timeout=600, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return out.stdout, after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime


def figures(latencies_us):
    ordered = sorted(latencies_us)
    return statistics.median(ordered), ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("program", nargs="?", default=os.environ.get("QUOLVA_EXECUTABLE",
                                                                   str(DEFAULT_BUILD / "src" / "quolva-translator")))
    ap.add_argument("--baseline", default=str(DEFAULT_BUILD / "bench" / "curl_reader"))
    ap.add_argument("--events", type=int, default=10_000)
    ap.add_argument("--gap-ms", type=float, default=0.3, help="pause between two events")
    args = ap.parse_args()
    args.program = str(Path(args.program).resolve())
    args.baseline = str(Path(args.baseline).resolve())

    os.environ["QUOLVA_EXECUTABLE"] = args.program
    import support.program as program_module
    program_module.EXECUTABLE = args.program

    server = SseServer()
    server.route("/events", paced_events(args.events, args.gap_ms / 1000))
    server.route("/one", paced_events(1, 0))
    url = server.url("/events")
    desktop = Desktop()
    program = Program(desktop, endpoints={"analytics": "http://127.0.0.1:9/"}).start()
    try:
        program.wait_for_page("translator")
        # One unmeasured round warms the client, its connection and the page.
        warm = SseServer()
        warm.route("/events", paced_events(100, 0.0003))
        program.js("translator", PAGE % repr(warm.url("/events")), timeout=60)
        warm.close()

        offset_us, uncertainty_us = page_clock_offset_us(program)
        # What the program spends doing nothing for as long as the stream lasts, to be taken off its figure.
        stream_s = args.events * args.gap_ms / 1000
        before = tree_cpu(program.proc.pid)
        time.sleep(stream_s)
        idle = cpu_spent(before, tree_cpu(program.proc.pid))

        before, threads_before = tree_cpu(program.proc.pid), thread_cpu(program.proc.pid)
        # An arrival read as a whole millisecond lies, on average, half a millisecond later.
        page_us = [v + 500 - offset_us for v in program.js("translator", PAGE % repr(url), timeout=600)]
        busy = cpu_spent(before, tree_cpu(program.proc.pid))
        threads = cpu_spent(threads_before, thread_cpu(program.proc.pid))

        # The baseline's own start (loading, TLS library set-up), seen in a stream of one event, is no event's cost.
        _, start_cpu_s = child_cpu_seconds([args.baseline, server.url("/one")])
        out, curl_cpu_s = child_cpu_seconds([args.baseline, url])
        curl_cpu_s -= start_cpu_s
        curl_us = [float(line) for line in out.split()]
    finally:
        program.stop()
        desktop.close()
        server.close()

    if len(page_us) != args.events or len(curl_us) != args.events:
        sys.exit(f"events seen: page {len(page_us)}, curl {len(curl_us)}, of {args.events}")
    p_med, p_99 = figures(page_us)
    c_med, c_99 = figures(curl_us)
    print(f"{args.events} events over loopback, write to handler (microseconds)")
    print(f"{'':14}{'median':>12}{'p99':>12}")
    print(f"{'program page':14}{p_med:12.1f}{p_99:12.1f}")
    print(f"{'curl client':14}{c_med:12.1f}{c_99:12.1f}")
    print(f"{'ratio':14}{p_med / c_med:12.1f}{p_99 / c_99:12.1f}")
    print(f"(page clock: 1 ms resolution, set against the wall clock to within {uncertainty_us:.0f} us)")
    verdict = "met" if p_med <= c_med + GOAL_MEDIAN_ABOVE_FLOOR_US else "MISSED"
    print(f"median goal: <= the curl client's + {GOAL_MEDIAN_ABOVE_FLOOR_US:.0f} us"
          f" = {c_med + GOAL_MEDIAN_ABOVE_FLOOR_US:.1f} us: {verdict}")

    curl_per_event = curl_cpu_s / args.events * 1e6
    per_event = {name: (busy[name] - idle.get(name, 0.0)) / args.events * 1e6 for name in busy}
    ui_name = Path(args.program).name
    print(f"\nCPU per event, user + system (microseconds; the program's idle CPU over {stream_s:g} s"
          f" and the curl client's start-up taken off)")
    print(f"{'':22}{'per event':>12}{'ratio':>8}")
    for name in sorted(per_event, key=lambda n: -per_event[n]):
        print(f"{name[:22]:22}{per_event[name]:12.1f}{per_event[name] / curl_per_event:8.2f}")
        if name == ui_name:
            for thread in sorted(threads, key=lambda t: -threads[t]):
                if threads[thread] >= 0.005:
                    print(f"  thread {thread[:13]:13}{threads[thread] / args.events * 1e6:12.1f}")
    total = sum(per_event.values())
    print(f"{'program, all':22}{total:12.1f}{total / curl_per_event:8.2f}")
    print(f"{'curl client':22}{curl_per_event:12.1f}{1:8.2f}")
    ui_ratio = per_event.get(ui_name, 0.0) / curl_per_event
    print(f"CPU goal: the UI process ({ui_name}) <= {GOAL_CPU_RATIO:g} x the curl client's:"
          f" {ui_ratio:.2f}, {'met' if ui_ratio <= GOAL_CPU_RATIO else 'MISSED'}")

if __name__ == "__main__":
    main()
