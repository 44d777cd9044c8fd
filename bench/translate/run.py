#!/usr/bin/python3
"""Translation benchmark: texts handed to the program's local socket, each
translated by a loopback OpenAI-compatible service that streams its answer in
paced pieces and logs the wall-clock time of each write. The translator page
timestamps, with a MutationObserver on its answer, the moment the answer first
shows the run's first piece and the moment it first shows the whole answer.
Prints the median and 95th percentile of (page time - server send time) for
the first piece and the last, against their goals, beside the socket's hand-
over to the request's arrival and to the first piece. Every run translates a
text of its own, so that none is answered from the cache. See ../README.md."""
import argparse
import json
import socket
import statistics
import sys
import tempfile
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))
sys.path.insert(0, str(REPO / "bench"))

from fetch_page import openai_at, write_config  # noqa: E402
from page_clock import page_clock_offset_us  # noqa: E402
from bench_program import add_program_argument, program_path  # noqa: E402
from support.desktop import Desktop  # noqa: E402
from support.program import Program  # noqa: E402
from support.sse_server import SseServer  # noqa: E402

PATH = "/v1/chat/completions"
# The goals, in milliseconds after the server's write: the first piece is shown at once, the last within the
# 120 ms batching delay and a margin.
GOAL_FIRST_MEDIAN_MS = 20
GOAL_FIRST_P95_MS = 50
GOAL_LAST_MS = 120 + 20

# Installed once: every change of the page's DOM checks the answer against the run under way.
OBSERVE = """
window.__bench = {run: null};
new MutationObserver(() => {
  const run = window.__bench.run;
  if (!run || run.last !== null) return;
  const text = document.querySelector('[data-testid="translator-answer"]')?.textContent ?? '';
  const now = performance.timeOrigin + performance.now();
  if (run.first === null && text.startsWith(run.firstPiece)) run.first = now;
  if (text === run.answer) {
    run.last = now;
    run.done();
  }
}).observe(document.body, {subtree: true, childList: true, characterData: true});
return null;
"""

EXPECT = """
let done;
const finished = new Promise((resolve) => { done = resolve; });
window.__bench.run = {firstPiece: %s, answer: %s, first: null, last: null, done};
window.__bench.finished = finished;
return null;
"""

# Waits in the page, so that nothing polls it while a run streams.
COLLECT = """
const timeout = new Promise((resolve) => setTimeout(resolve, %d));
await Promise.race([window.__bench.finished, timeout]);
const {first, last} = window.__bench.run;
window.__bench.run = null;
return {first, last, shown: document.querySelector('[data-testid="translator-answer"]')?.textContent ?? ''};
"""


def text_of(run):
    return f"benchmark sentence number {run} for the translator window"


def pieces_of(run, count):
    return [f"第{run}次的第{n}段。" for n in range(count)]


class PacedService:
    """The stream server: each request's answer is the run's pieces, the first `first_delay` after the headers,
    then `gap` apart, and its finish `finish_delay` after the last; the wall-clock time just before each piece's
    write is logged by run."""

    def __init__(self, pieces, first_delay, gap, finish_delay):
        self.pieces, self.first_delay, self.gap, self.finish_delay = pieces, first_delay, gap, finish_delay
        self.sends = {}
        self.arrivals = {}
        self.lock = threading.Lock()
        self.server = SseServer()
        self.server.route(PATH, self.handle)

    def handle(self, r, request):
        prompt = json.loads(request["body"])["messages"][-1]["content"]
        run = int(prompt.rsplit("number ", 1)[1].split()[0])
        sends = []
        with self.lock:
            self.arrivals[run] = request["at"]
            self.sends[run] = sends
        r.head(200, "OK", (("Content-Type", "text/event-stream"),))
        due = time.perf_counter() + self.first_delay
        for piece in pieces_of(run, self.pieces):
            while time.perf_counter() < due:
                time.sleep(0.0005)
            event = {"choices": [{"delta": {"role": "assistant", "content": piece}, "finish_reason": None}]}
            sends.append(time.time())
            r.write(b"data: %s\n\n" % json.dumps(event).encode())
            due += self.gap
        time.sleep(self.finish_delay)
        r.write(b'data: {"choices":[{"delta":{},"finish_reason":"stop"}]}\n\n')
        r.write(b"data: [DONE]\n\n")
        r.end()

    def close(self):
        self.server.close()


def hand_over(path, text):
    """Sends the text to the local socket as another program would; answers the wall-clock time just before the
    request was written, once the program has replied."""
    body = text.encode()
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.connect(str(path))
        s.settimeout(30)
        handed = time.time()
        s.sendall(b"POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s"
                  % (len(body), body))
        reply = b""
        while piece := s.recv(4096):
            reply += piece
    if not reply.startswith(b"HTTP/1.1 200") or not reply.endswith(b"ok"):
        raise SystemExit(f"the socket replied {reply!r}")
    return handed


def closed_endpoints():
    """Every remote address of the program pointed at a closed loopback port: a run sends nothing out."""
    addresses = json.loads((REPO / "app" / "endpoints.json").read_text())["addresses"]
    return {name: "http://127.0.0.1:9/" + name for name in addresses}


def measure(args):
    service = PacedService(args.pieces, args.first_delay_ms / 1000, args.gap_ms / 1000, args.finish_delay_ms / 1000)
    desktop = Desktop()
    home = Path(tempfile.mkdtemp(prefix="quolva-bench-translate-", dir=desktop.tmp))
    write_config(home, {**openai_at(service.server, PATH), "defaultTargetLanguage": "zh-Hans"})
    program = Program(desktop, home=home, endpoints=closed_endpoints()).start()
    samples = []
    try:
        program.wait_for_page("translator", timeout=args.timeout)
        program.js("translator", OBSERVE)
        offset_us, uncertainty_us = page_clock_offset_us(program)
        for run in range(args.warmup + args.runs):
            pieces = pieces_of(run, args.pieces)
            program.js("translator", EXPECT % (json.dumps(pieces[0]), json.dumps("".join(pieces))))
            handed = hand_over(home / "velmora.sock", text_of(run))
            page = program.js("translator", COLLECT % (args.timeout * 1000), timeout=args.timeout + 10)
            if page["last"] is None or page["first"] is None:
                raise SystemExit(f"run {run}: the page showed {page['shown']!r}, not the whole answer")
            with service.lock:
                sends, arrival = service.sends[run], service.arrivals[run]
            # A page time read as a whole millisecond lies, on average, half a millisecond later.
            first = (page["first"] * 1000 + 500 - offset_us) / 1e6
            last = (page["last"] * 1000 + 500 - offset_us) / 1e6
            sample = {"request": arrival - handed, "first": first - sends[0], "last": last - sends[-1],
                      "socket_to_first": first - handed}
            measured = run >= args.warmup
            tag = f"run {run - args.warmup + 1}" if measured else "warm-up"
            print(f"{tag:8} request {sample['request'] * 1000:6.1f} ms after the socket; first piece"
                  f" {sample['first'] * 1000:6.1f} ms, last {sample['last'] * 1000:6.1f} ms after the server's write",
                  flush=True)
            if measured:
                samples.append(sample)
    finally:
        program.stop()
        desktop.close()
        service.close()
    return samples, uncertainty_us


def p95(values):
    return statistics.quantiles(values, n=20, method="inclusive")[18]


def report(samples, uncertainty_us, args):
    def column(name):
        return [s[name] * 1000 for s in samples]

    first, last = column("first"), column("last")
    print(f"\n{len(samples)} runs, {args.pieces} pieces each ({args.first_delay_ms:g} ms after the headers, then"
          f" {args.gap_ms:g} ms apart, the finish {args.finish_delay_ms:g} ms after the last); milliseconds")
    print(f"{'':52}{'median':>9}{'p95':>9}")
    rows = [("socket hand-over to the request at the server", column("request")),
            ("socket hand-over to the first piece in the page", column("socket_to_first")),
            ("server's write to the first piece in the page", first),
            ("server's last write to the whole answer in the page", last)]
    for label, values in rows:
        print(f"{label:52}{statistics.median(values):9.1f}{p95(values):9.1f}")
    print(f"(page clock: 1 ms resolution, set against the wall clock to within {uncertainty_us / 1000:.2f} ms)")

    def verdict(value, goal):
        return "met" if value <= goal else f"MISSED by {value - goal:.1f} ms"

    print(f"goal, first piece: median <= {GOAL_FIRST_MEDIAN_MS} ms: {verdict(statistics.median(first), GOAL_FIRST_MEDIAN_MS)};"
          f" p95 <= {GOAL_FIRST_P95_MS} ms: {verdict(p95(first), GOAL_FIRST_P95_MS)}")
    print(f"goal, last piece: <= {GOAL_LAST_MS} ms (the 120 ms batching delay + 20 ms), every run:"
          f" {verdict(max(last), GOAL_LAST_MS)} (largest {max(last):.1f} ms)")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_program_argument(parser)
    parser.add_argument("--runs", type=int, default=50, help="measured runs (default 50)")
    parser.add_argument("--warmup", type=int, default=2, help="unmeasured runs first (default 2)")
    parser.add_argument("--pieces", type=int, default=12, help="pieces of each answer (default 12)")
    parser.add_argument("--first-delay-ms", type=float, default=30, help="headers to the first piece (default 30)")
    parser.add_argument("--gap-ms", type=float, default=20, help="between two pieces (default 20)")
    parser.add_argument("--finish-delay-ms", type=float, default=0,
                        help="the last piece to the finish (default 0; above 120 the last piece waits for the batch)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds a start or a run may take (default 60)")
    args = parser.parse_args()
    args.program = program_path(parser, args.program)
    return args


def main():
    args = parse_args()
    import support.program as program_module
    program_module.EXECUTABLE = str(args.program)
    samples, uncertainty_us = measure(args)
    report(samples, uncertainty_us, args)


if __name__ == "__main__":
    main()
