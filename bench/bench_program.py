"""The program as the benchmarks start it: the test build with its page
driver, every remote address pointed at a closed loopback port so that a run
sends nothing out, and its path taken from the command line."""
import json
import os
import signal
import subprocess
import sys
from pathlib import Path

# The start-up benchmark's modules hold the page-driver client and the process-tree reader.
sys.path.insert(0, str(Path(__file__).resolve().parent / "startup"))

import process_tree  # noqa: E402
from driver_client import DriverClient  # noqa: E402

REPO = Path(__file__).resolve().parents[1]


class BenchError(Exception):
    """A run that cannot be measured; its text says why."""


def run_benchmark(main):
    """Runs a benchmark's main, ending with the reason instead of a traceback when a run fails."""
    try:
        main()
    except BenchError as e:
        sys.exit(f"benchmark failed: {e}")


def start_program(executable, env, home):
    """Starts the program in `home`; answers the process and a client of its page driver."""
    env = dict(env, QUOLVA_TEST_DRIVER=str(home / "driver.sock"))
    addresses = json.loads((REPO / "app" / "endpoints.json").read_text())["addresses"]
    endpoints = home / "endpoints.json"
    endpoints.write_text(json.dumps({name: "http://127.0.0.1:9/" + name for name in addresses}))
    env["QUOLVA_ENDPOINTS_FILE"] = str(endpoints)
    proc = subprocess.Popen([str(executable)], env=env, cwd=str(home), stdin=subprocess.DEVNULL,
                            stdout=open(home / "stdout.txt", "wb"), stderr=open(home / "stderr.txt", "wb"),
                            start_new_session=True)
    return proc, DriverClient(env["QUOLVA_TEST_DRIVER"], lambda: proc.poll() is None)


def stop_program(proc, timeout=10):
    """Ends the program and its web processes; a helper that outlived it would write into its home
    while the benchmark removes it."""
    tree = {pid: process_tree.start_time(pid) for pid in process_tree.descendants(proc.pid)}
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(timeout=timeout)
    except ProcessLookupError:
        pass
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
    process_tree.end_leftovers({pid: t for pid, t in tree.items() if t is not None})


def add_program_argument(parser):
    parser.add_argument("program", nargs="?", default=os.environ.get("QUOLVA_EXECUTABLE"),
                        help="the program (default: $QUOLVA_EXECUTABLE, else build/test/src/quolva-translator)")


def program_path(parser, given):
    """The program to measure, or the parser's error when it is not an executable."""
    program = Path(given or REPO / "build" / "test" / "src" / "quolva-translator").absolute()
    if not os.access(program, os.X_OK):
        parser.error(f"{program} is not an executable; build it first (see bench/README.md)")
    return program
