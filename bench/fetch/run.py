#!/usr/bin/python3
"""Streaming benchmark: 10,000 small server-sent events over loopback, the
time from the server's write of each event to its handler in the page (the
program's fetch_stream; the page's clock has a resolution of 1 ms and is set
against the wall clock by pinging the page), beside the same time for a plain libcurl client
reading the same stream (curl_reader) in the same run. Prints the median and
the 99th percentile of both and the program's figures as ratios to the
baseline's. See ../README.md."""
import argparse
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from support.desktop import Desktop  # noqa: E402
from support.program import Program  # noqa: E402
from support.sse_server import SseServer  # noqa: E402

DEFAULT_BUILD = REPO / "build" / "bench"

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


def page_clock_offset_us(program, pings=300):
    """How far the page's clock (performance.timeOrigin + performance.now(),
    which WebKit floors to whole milliseconds) runs ahead of this process's
    wall clock, and the uncertainty of that figure. Each ping through the page
    driver bounds the offset: the page read its clock somewhere between the
    ping's start and end; the bounds of all pings are intersected."""
    low, high = float("-inf"), float("inf")
    for _ in range(pings):
        before = time.time_ns() / 1000
        page_us = program.js("translator", "return performance.timeOrigin + performance.now();") * 1000
        after = time.time_ns() / 1000
        low = max(low, page_us - after)
        high = min(high, page_us + 1000 - before)
    return (low + high) / 2, (high - low) / 2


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
        # An arrival read as a whole millisecond lies, on average, half a millisecond later.
        page_us = [v + 500 - offset_us for v in program.js("translator", PAGE % repr(url), timeout=600)]
        out = subprocess.run([args.baseline, url], capture_output=True, text=True, timeout=600, check=True)
        curl_us = [float(line) for line in out.stdout.split()]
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


if __name__ == "__main__":
    main()
