#!/usr/bin/python3
"""Main-hotkey benchmark: the time from the translator page's call of the main
hotkey's command to its "show" event reaching the page, while another
application (the test rig's GTK fixture window) holds a selection and the
clipboard holds a text. Beside it, measured in the same run: the page's round
trip of an asynchronous command that does nothing, plus the command's fixed
waits (the 50 ms and 100 ms around the copy chord and the simulator's 12 ms
per key event). Prints the medians and their ratio, and the command's 95th
percentile against its goal of the fixed waits + 30 ms. See ../README.md."""
import argparse
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parents[1]
sys.path.insert(0, str(HERE.parent / "startup"))
sys.path.insert(0, str(HERE.parent))

from desktop import Desktop  # noqa: E402
from bench_program import BenchError, add_program_argument, program_path, run_benchmark, start_program, stop_program  # noqa: E402
from driver_client import DriverError  # noqa: E402

FIXTURE_APP = REPO / "tests" / "e2e" / "support" / "fixture_app.py"
FIXTURE_TITLE = "Bench Fixture"
FIXED_WAITS_MS = 50 + 100
KEY_EVENTS = 8  # five releases, Control down, c clicked, Control up
KEY_DELAY_MS = 12
GOAL_ABOVE_FIXED_MS = 30

LISTEN = """
    window.__benchShown = null;
    await window.__QUOLVA__.event.listen('change-text', (e) => { window.__benchText = e.payload; });
    await window.__QUOLVA__.event.listen('show', () => { if (window.__benchShown) window.__benchShown(performance.now()); });
    return true;
"""

TIME_HOTKEY = """
    window.__benchText = null;
    const shown = new Promise((resolve) => { window.__benchShown = resolve; });
    const start = performance.now();
    await window.__QUOLVA__.core.invoke('show_translator_window_with_selected_text_command');
    const end = await shown;
    window.__benchShown = null;
    return {ms: end - start, text: window.__benchText};
"""

# An asynchronous command whose body does nothing: the dispatch and answer path alone.
TIME_ROUND_TRIP = """
    const start = performance.now();
    await window.__QUOLVA__.core.invoke('start_ocr');
    return performance.now() - start;
"""


class Fixture:
    """The other application: a GTK window with a text input, driven over its control socket."""

    def __init__(self, env, tmp):
        self.env = env
        self.path = str(Path(tmp) / "fixture.sock")
        self.proc = subprocess.Popen(["/usr/bin/python3", str(FIXTURE_APP), self.path, FIXTURE_TITLE], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 15
        self.window = ""
        while time.monotonic() < deadline and not self.window:
            self.window = self.xdotool("search", "--onlyvisible", "--name", f"^{FIXTURE_TITLE}$")
            time.sleep(0.05)
        if not self.window or not os.path.exists(self.path):
            raise BenchError("the fixture window did not appear")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout.strip()

    def request(self, **req):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(self.path)
            s.sendall((json.dumps(req) + "\n").encode())
            return json.loads(s.makefile().readline())

    def select_and_focus(self, text):
        self.request(op="set", text=text)
        self.request(op="select", start=0, end=len(text))
        self.xdotool("windowactivate", "--sync", self.window)
        self.request(op="focus")

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=5)


def put_on_clipboard(env, text):
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=10)


def measure(args):
    hotkey, round_trip = [], []
    with tempfile.TemporaryDirectory(prefix="quolva-bench-hotkey-") as tmp, Desktop() as desktop:
        home = Path(tmp) / "home"
        home.mkdir()
        env = desktop.environment(home)
        fixture = Fixture(env, tmp)
        proc, client = start_program(args.program, env, home)
        try:
            deadline = time.monotonic() + args.timeout
            client.first_script("translator", deadline)
            client.run("translator", LISTEN, deadline)
            selected = "  selected text\n"
            for run in range(args.warmup + args.runs):
                fixture.select_and_focus(selected)
                put_on_clipboard(env, "PREV")
                deadline = time.monotonic() + args.timeout
                timed = client.run("translator", TIME_HOTKEY, deadline)
                if timed["text"] != selected:
                    raise BenchError(f"the page received {timed['text']!r} instead of the selection")
                hotkey_ms = timed["ms"]
                round_trip_ms = client.run("translator", TIME_ROUND_TRIP, deadline)
                measured = run >= args.warmup
                tag = f"run {run - args.warmup + 1}" if measured else "warm-up"
                print(f"{tag:8} call to show {hotkey_ms:7.1f} ms, empty command round trip {round_trip_ms:6.1f} ms",
                      flush=True)
                if measured:
                    hotkey.append(hotkey_ms)
                    round_trip.append(round_trip_ms)
        except DriverError as e:
            raise BenchError(f"{e}\n{(home / 'stderr.txt').read_text(errors='replace')[-2000:]}") from None
        finally:
            client.close()
            stop_program(proc)
            fixture.close()
    return hotkey, round_trip


def percentile(values, share):
    """The nearest-rank percentile: the smallest value that `share` of the values do not exceed."""
    ordered = sorted(values)
    return ordered[max(0, -(-len(ordered) * share // 100) - 1)]


def report(hotkey, round_trip):
    fixed = FIXED_WAITS_MS + KEY_EVENTS * KEY_DELAY_MS
    command = statistics.median(hotkey)
    p95 = percentile(hotkey, 95)
    trip = statistics.median(round_trip)
    baseline = fixed + trip
    goal = fixed + GOAL_ABOVE_FIXED_MS
    verdict = "met" if p95 <= goal else f"missed by {p95 - goal:.1f} ms"
    print(f"""
medians of {len(hotkey)} runs
  main hotkey's command, call to "show" in the page   {command:8.1f} ms
  baseline: fixed waits {fixed} ms ({FIXED_WAITS_MS} ms of sleeps + {KEY_EVENTS} key events x {KEY_DELAY_MS} ms)
            + empty asynchronous command round trip {trip:.1f} ms = {baseline:8.1f} ms
  ratio command / baseline                             {command / baseline:8.2f}
  ratio command / fixed waits alone                    {command / fixed:8.2f}
  median above the fixed waits                         {command - fixed:8.1f} ms

95th percentile of the command                         {p95:8.1f} ms
  goal: fixed waits + {GOAL_ABOVE_FIXED_MS} ms                            {goal:8.1f} ms   ({verdict})

The time above the baseline is the program's own cost: remembering the active window, reading the
configuration, four clipboard exchanges, the window's show, placement and focus, and the two events.
The start is the page's call: the global-shortcut plug-in that turns the key press into that call is
not part of this build.""")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_program_argument(parser)
    parser.add_argument("--runs", type=int, default=40, help="measured runs (default 40)")
    parser.add_argument("--warmup", type=int, default=2, help="unmeasured runs first (default 2)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds a start or a run may take (default 60)")
    args = parser.parse_args()
    args.program = program_path(parser, args.program)
    return args


def main():
    args = parse_args()
    report(*measure(args))


if __name__ == "__main__":
    run_benchmark(main)
