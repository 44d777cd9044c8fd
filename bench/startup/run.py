#!/usr/bin/python3
"""Start-up benchmark: the program against a bare WebKitGTK window program
measured in the same run. For each it prints the time from exec to the first
script running in its page, warm and with the page cache emptied (cold), and
the memory of its whole process tree with two windows open, the medians of
several alternating runs, and the program's figures as ratios to the
baseline's against their goals. See ../README.md."""
import argparse
import json
import os
import selectors
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

import page_cache
import process_tree
from desktop import Desktop
from driver_client import DriverClient, DriverError

REPO = Path(__file__).resolve().parents[2]
DEFAULT_BUILD = REPO / "build" / "test"

# The largest ratios to the baseline that meet the goals: a warm start, what a
# cold start takes longer than a warm one, and the memory with two windows open.
GOAL_START = 1.10
GOAL_COLD_PENALTY = 2.0
GOAL_MEMORY = 1.15

OPEN_UPDATER = ("while (!window.__QUOLVA__) await new Promise(r => setTimeout(r, 5));"
                " await window.__QUOLVA__.core.invoke('show_updater_window'); return true;")


class RunError(Exception):
    pass


@dataclass
class Sample:
    first_answer_s: float  # exec to the observer receiving the first script's report (monotonic clock)
    page_clock_s: float    # exec to the page's own clock when that script ran (wall clock)
    memory: list           # process_tree.ProcessMemory of the tree with two windows open
    files: set             # the files that the tree mapped then

    @property
    def pss_mib(self):
        return sum(p.pss_kib for p in self.memory) / 1024

    @property
    def rss_mib(self):
        return sum(p.rss_kib for p in self.memory) / 1024

    @property
    def pss_kinds(self):
        return "+".join(sorted({p.pss_kind for p in self.memory}))


class Launch:
    """One start of a program; leaving the block ends its whole process tree."""

    def __init__(self, argv, env, home, stdout=None):
        self.home = Path(home)
        self._stderr = open(self.home / "stderr.txt", "wb")
        self._stdout = stdout or open(self.home / "stdout.txt", "wb")
        self.exec_monotonic = time.monotonic()
        self.exec_wall = time.time()
        self.proc = subprocess.Popen(argv, env=env, cwd=str(self.home), stdin=subprocess.DEVNULL,
                                     stdout=self._stdout, stderr=self._stderr, start_new_session=True)

    def alive(self):
        return self.proc.poll() is None

    def stderr_tail(self, lines=15):
        text = (self.home / "stderr.txt").read_text(errors="replace").splitlines()
        return "\n".join(text[-lines:])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        tree = {pid: process_tree.start_time(pid) for pid in process_tree.descendants(self.proc.pid)}
        try:
            # The group outlives a program that ended by itself while its helpers still run.
            os.killpg(self.proc.pid, signal.SIGTERM)
            self.proc.wait(timeout=5)
        except ProcessLookupError:
            pass
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        process_tree.end_leftovers({pid: t for pid, t in tree.items() if t is not None})
        self._stderr.close()
        (self.proc.stdout or self._stdout).close()


def loopback_endpoints(home):
    """Points every remote address of the program at a closed loopback port, so that a start sends nothing out."""
    addresses = json.loads((REPO / "app" / "endpoints.json").read_text())["addresses"]
    path = Path(home) / "endpoints.json"
    path.write_text(json.dumps({name: "http://127.0.0.1:9/" + name for name in addresses}))
    return path


def configure_provider_key(home):
    """Every start after the first: the provider has its key, so the settings panel does not open."""
    folder = Path(home) / ".config" / "com.quolva.translator"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "config.json").write_text(json.dumps({"provider": "OpenAI", "apiKeys": "sk-benchmark"}))


def measure_program(executable, env, home, settle, timeout, configured):
    if configured:
        configure_provider_key(home)
    env = dict(env, QUOLVA_TEST_DRIVER=str(Path(home) / "driver.sock"),
               QUOLVA_ENDPOINTS_FILE=str(loopback_endpoints(home)))
    with Launch([executable], env, home) as launch:
        deadline = time.monotonic() + timeout
        client = DriverClient(env["QUOLVA_TEST_DRIVER"], launch.alive)
        try:
            arrival, clock_ms = client.first_script("translator", deadline)
            client.run("translator", OPEN_UPDATER, deadline)
            client.first_script("updater", deadline)
        except DriverError as e:
            raise RunError(f"{e}\n{launch.stderr_tail()}") from None
        finally:
            client.close()
        time.sleep(settle)
        return take_sample(launch, arrival, clock_ms)


def take_sample(launch, arrival, clock_ms):
    return Sample(arrival - launch.exec_monotonic, clock_ms / 1000 - launch.exec_wall,
                  process_tree.measure(launch.proc.pid),
                  page_cache.mapped_files(process_tree.descendants(launch.proc.pid)))


def read_reports(launch, count, deadline):
    """Reads the baseline's "script <n> <monotonic µs> <page clock ms>" lines until `count` windows reported."""
    reports, buffer = {}, b""
    with selectors.DefaultSelector() as sel:
        sel.register(launch.proc.stdout, selectors.EVENT_READ)
        while len(reports) < count:
            if not sel.select(timeout=max(0, deadline - time.monotonic())):
                raise RunError(f"the baseline reported {len(reports)} of {count} windows in time\n"
                               f"{launch.stderr_tail()}")
            chunk = os.read(launch.proc.stdout.fileno(), 4096)
            if not chunk:
                raise RunError(f"the baseline ended early\n{launch.stderr_tail()}")
            buffer += chunk
            *lines, buffer = buffer.split(b"\n")
            for line in lines:
                word, number, monotonic_us, clock_ms = line.decode().split()
                if word == "script":
                    reports[int(number)] = (int(monotonic_us) / 1e6, float(clock_ms))
    return reports


def measure_baseline(executable, env, home, settle, timeout):
    # Its second view shares the first one's web process, as the program's views do.
    with Launch([executable, "--second-window", "--related-view"], env, home, stdout=subprocess.PIPE) as launch:
        reports = read_reports(launch, 2, time.monotonic() + timeout)
        time.sleep(settle)
        arrival, clock_ms = reports[1]
        return take_sample(launch, arrival, clock_ms)


def describe(sample):
    names = ", ".join(f"{p.name} {p.pss_kib / 1024:.0f}/{p.rss_kib / 1024:.0f}" for p in sample.memory)
    return (f"first answer {sample.first_answer_s * 1000:7.1f} ms, page clock {sample.page_clock_s * 1000:7.1f} ms,"
            f" memory {sample.pss_kinds} {sample.pss_mib:6.1f} MiB, RSS {sample.rss_mib:6.1f} MiB ({names})")


def print_table(samples, cold, names, settle, cache_method):
    def start(s):
        return s.first_answer_s * 1000

    rows = [
        ("exec to first script answered (ms)", samples, start, GOAL_START),
        ("exec to page clock at that script (ms)", samples, lambda s: s.page_clock_s * 1000, None),
        ("cold start: first script answered (ms)", cold, start, None),
        ("PSS, two windows open (MiB)", samples, lambda s: s.pss_mib, GOAL_MEMORY),
        ("RSS, two windows open (MiB)", samples, lambda s: s.rss_mib, GOAL_MEMORY),
    ]
    medians = {}
    print(f"\nmedians of {len(samples[names[0]])} warm and {len(cold[names[0]])} cold runs each")
    print(f"{'':40} {names[0]:>18} {names[1]:>14} {'ratio':>7} {'goal':>7}")

    def row(label, a, b, goal):
        verdict = f"<= {goal:.2f} {'met' if a / b <= goal else 'MISSED'}" if goal else ""
        print(f"{label:40} {a:18.1f} {b:14.1f} {a / b:7.2f}  {verdict}")

    for label, runs, figure, goal in rows:
        if not runs[names[0]]:
            continue
        a, b = (statistics.median(figure(s) for s in runs[n]) for n in names)
        medians[label] = (a, b)
        row(label, a, b, goal)
    if cold[names[0]]:
        warm_a, warm_b = medians["exec to first script answered (ms)"]
        cold_a, cold_b = medians["cold start: first script answered (ms)"]
        row("cold penalty: cold - warm start (ms)", cold_a - warm_a, cold_b - warm_b, GOAL_COLD_PENALTY)
    kinds = sorted({s.pss_kinds for s in samples[names[0]] + samples[names[1]]})
    print(f"""
What is measured:
  first script answered: from just before exec to the moment the observer got the first report of a
    script running in the page: for {names[0]}, the first page-driver answer from the "translator"
    window's own page (the socket is polled every few ms); for {names[1]}, its page's only script
    posting to a script message handler, stamped on arrival in the UI process.
  page clock: performance.timeOrigin + performance.now() read by that script, against the wall
    clock just before exec.
  cold start: the same, with the page cache emptied just before each start by
    {cache_method};
    pages that a running process maps stay cached, so other WebKit programs running at the same
    time make both sides warmer. Cold penalty: the cold median less the warm median.
  memory: the whole process tree (UI, web, network and sandbox processes) once the second window
    ("updater" / a second bare window, related to the first so that both share one web process)
    has run a script and a further {settle:g} s have passed. PSS: per process {" and ".join(kinds)}
    (from smaps_rollup where readable, else RSS); it also divides the pages shared with other
    programs on the machine, so it falls while other WebKit programs run. RSS: per process,
    from /proc/<pid>/status; pages shared inside the tree count in each process that maps them.
  ratio: {names[0]} / {names[1]}; goal: the largest ratio that meets the goal.""")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", nargs="?", default=os.environ.get("QUOLVA_EXECUTABLE"),
                        help="the program (default: $QUOLVA_EXECUTABLE, else build/test/src/quolva-translator)")
    parser.add_argument("--baseline", help="the bare web view (default: build/test/bench/bare_webview)")
    parser.add_argument("--runs", type=int, default=5, help="measured runs of each (default 5)")
    parser.add_argument("--warmup", type=int, default=1, help="unmeasured runs of each first (default 1)")
    parser.add_argument("--cold", type=int, default=3,
                        help="cold starts of each after the warm runs, the page cache emptied before each (default 3)")
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds to wait after the second window's script before reading memory (default 3)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds a start may take (default 60)")
    parser.add_argument("--configured", action="store_true",
                        help="start the program with a provider key set, as every start after the first does;"
                             " without it the first-start settings panel opens")
    args = parser.parse_args()
    # Absolute, because each program starts in its own HOME.
    args.program = Path(args.program or DEFAULT_BUILD / "src" / "quolva-translator").absolute()
    args.baseline = Path(args.baseline or DEFAULT_BUILD / "bench" / "bare_webview").absolute()
    for path in (args.program, args.baseline):
        if not os.access(path, os.X_OK):
            parser.error(f"{path} is not an executable; build it first (see bench/README.md)")
    return args


def main():
    args = parse_args()
    contenders = {
        args.program.name: lambda env, home, settle: measure_program(args.program, env, home, settle, args.timeout,
                                                                       args.configured),
        args.baseline.name: lambda env, home, settle: measure_baseline(args.baseline, env, home, settle,
                                                                        args.timeout),
    }
    print(f"{args.program.name} starts " + ("with a provider key set, showing the translator view" if args.configured
          else "as on a first start: no provider key, so the settings panel opens"), flush=True)
    samples = {name: [] for name in contenders}
    cold = {name: [] for name in contenders}
    files = {name: set() for name in contenders}
    cache_method = page_cache.method()
    with tempfile.TemporaryDirectory(prefix="quolva-bench-") as tmp, Desktop() as desktop:
        homes = {name: Path(tmp) / name for name in contenders}

        def run_one(name, settle):
            homes[name].mkdir(exist_ok=True)
            return contenders[name](desktop.environment(homes[name]), homes[name], settle)

        for run in range(args.warmup + args.runs):
            for name in contenders:
                sample = run_one(name, args.settle)
                files[name] |= sample.files
                measured = run >= args.warmup
                tag = f"run {run - args.warmup + 1}" if measured else "warm-up"
                print(f"{tag:8} {name:18} {describe(sample)}", flush=True)
                if measured:
                    samples[name].append(sample)
        if args.cold:
            print(f"cold starts: the page cache emptied before each by {cache_method}", flush=True)
        for run in range(args.cold):
            for name in contenders:
                missed = page_cache.drop(files[name])
                sample = run_one(name, 0)
                note = f" ({len(missed)} of {len(files[name])} files could not be opened)" if missed else ""
                print(f"{'cold ' + str(run + 1):8} {name:18} first answer {sample.first_answer_s * 1000:7.1f} ms,"
                      f" page clock {sample.page_clock_s * 1000:7.1f} ms{note}", flush=True)
                cold[name].append(sample)
    print_table(samples, cold, list(contenders), args.settle, cache_method)


if __name__ == "__main__":
    try:
        main()
    except RunError as e:
        sys.exit(f"benchmark failed: {e}")
