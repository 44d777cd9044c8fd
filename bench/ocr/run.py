#!/usr/bin/python3
"""Image-recognition benchmark: a 1000 x 300 PNG of English text dragged onto
the translator window, timed in the page from the shell's drag-and-drop event
to the status "OCR Success" (the file's check and read, a recogniser made for
the six languages, the recognition and its end). Baseline, measured in the
same run: the same recogniser library, engine, language files and options in
Debian's Chromium (chromium_baseline.mjs), from the recogniser's creation to
its end. Prints the medians and their ratio. See ../README.md."""
import argparse
import json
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
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from desktop import Desktop  # noqa: E402
from bench_program import BenchError, add_program_argument, program_path, run_benchmark, start_program, stop_program  # noqa: E402
from driver_client import DriverError  # noqa: E402
from support.file_drag import drag_files  # noqa: E402
from support.test_images import SENTENCE, text_png  # noqa: E402
from support.x11 import role_window  # noqa: E402

WEB = REPO / "web"
BASELINE = HERE / "chromium_baseline.mjs"

VIEW_SHOWN = "return document.querySelector('[data-translator-view]') !== null"

WATCH = """
    window.__bench = {dropped: null, done: null};
    await window.__QUOLVA__.window.getCurrent().onDragDrop(() => {
      window.__bench = {dropped: performance.now(), done: null};
    });
    new MutationObserver(() => {
      const status = document.querySelector('[data-testid=ocr-status]')?.textContent;
      if (status === 'OCR Success' && window.__bench.dropped !== null && window.__bench.done === null)
        window.__bench.done = performance.now();
    }).observe(document.body, {subtree: true, childList: true, characterData: true});
    return true;
"""

RESULT = """
    const {dropped, done} = window.__bench;
    const alert = document.querySelector('[data-testid=image-alert]')?.textContent ?? null;
    if (alert) throw new Error(alert);
    if (done === null) return null;
    return {ms: done - dropped, text: document.querySelector('[data-testid=translator-editor]').value};
"""


class Session:
    """What the drag helper of the end-to-end tests needs of a desktop."""

    def __init__(self, env):
        self.env = env

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if check and r.returncode != 0:
            raise BenchError(f"xdotool {' '.join(args)} failed: {r.stderr}")
        return r.stdout.strip()


def time_program(client, session, proc, image, timeout):
    drag_files(session, [image], role_window(session, proc.pid, "translator"))
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = client.run("translator", RESULT, deadline)
        if result is not None:
            return result
        time.sleep(0.02)
    raise BenchError("the recognition did not end in time")


class Baseline:
    """The recogniser in Chromium, one recognition per request."""

    def __init__(self, image):
        self.proc = subprocess.Popen(["node", str(BASELINE), str(WEB), str(image)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, start_new_session=True)

    def time(self):
        self.proc.stdin.write("run\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise BenchError("the Chromium baseline ended")
        return json.loads(line)

    def close(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def read_the_sentence(text):
    return " ".join(text.split()) == SENTENCE


def measure(args):
    program, baseline = [], []
    with tempfile.TemporaryDirectory(prefix="quolva-bench-ocr-") as tmp, Desktop() as desktop:
        image = text_png(Path(tmp) / "sentence.png")
        home = Path(tmp) / "home"
        home.mkdir()
        env = desktop.environment(home)
        session = Session(env)
        proc, client = start_program(args.program, env, home)
        baseline_side = Baseline(image)
        try:
            deadline = time.monotonic() + args.timeout
            client.first_script("translator", deadline)
            shown = time.monotonic() + 10
            while not client.run("translator", VIEW_SHOWN, deadline):
                if time.monotonic() > shown:
                    raise BenchError("the translator window does not show the translator view")
                time.sleep(0.05)
            client.run("translator", WATCH, deadline)
            for run in range(args.warmup + args.runs):
                mine = time_program(client, session, proc, image, args.timeout)
                theirs = baseline_side.time()
                for side, result in (("program", mine), ("baseline", theirs)):
                    if not read_the_sentence(result["text"]):
                        raise BenchError(f"the {side} read {result['text']!r}")
                measured = run >= args.warmup
                tag = f"run {run - args.warmup + 1}" if measured else "warm-up"
                print(f"{tag:8} program {mine['ms']:8.1f} ms, Chromium {theirs['ms']:8.1f} ms", flush=True)
                if measured:
                    program.append(mine["ms"])
                    baseline.append(theirs["ms"])
                # The status line goes 1,500 ms after a recognition; the next one starts without it.
                time.sleep(2)
        except DriverError as e:
            raise BenchError(f"{e}\n{(home / 'stderr.txt').read_text(errors='replace')[-2000:]}") from None
        finally:
            baseline_side.close()
            client.close()
            stop_program(proc)
    return program, baseline


def report(program, baseline):
    mine, theirs = statistics.median(program), statistics.median(baseline)
    print(f"""
medians of {len(program)} runs
  program: drop event to "OCR Success" in the page     {mine:8.1f} ms
  baseline: the same recogniser in Chromium           {theirs:8.1f} ms
  ratio program / baseline                            {mine / theirs:8.2f}""")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_program_argument(parser)
    parser.add_argument("--runs", type=int, default=10, help="measured runs (default 10)")
    parser.add_argument("--warmup", type=int, default=1, help="unmeasured runs first (default 1)")
    parser.add_argument("--timeout", type=float, default=120.0, help="seconds a start or a run may take (default 120)")
    args = parser.parse_args()
    args.program = program_path(parser, args.program)
    if not (WEB / "dist" / "ocr" / "lang").is_dir():
        parser.error("web/dist lacks the recogniser's files; build the program first")
    return args


def main():
    args = parse_args()
    report(*measure(args))


if __name__ == "__main__":
    run_benchmark(main)
