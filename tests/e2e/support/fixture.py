"""Test-side handle of the fixture window (fixture_app.py)."""
import os
import signal
import subprocess
import time
from pathlib import Path

from support.line_socket import ask


class FixtureWindow:
    def __init__(self, desktop, title="Fixture Editor"):
        self.desktop = desktop
        self.title = title
        self.path = os.path.join(desktop.tmp, f"fixture-{os.getpid()}-{time.monotonic_ns()}.sock")
        self.proc = subprocess.Popen(["/usr/bin/python3", str(Path(__file__).with_name("fixture_app.py")),
                                      self.path, title], env=desktop.env, start_new_session=True)
        deadline = time.time() + 15
        while time.time() < deadline and not os.path.exists(self.path):
            time.sleep(0.05)
        self.window_id = None
        while time.time() < deadline and not self.window_id:
            self.window_id = desktop.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
            time.sleep(0.05)
        assert self.window_id, "the fixture window did not appear"

    def request(self, **req):
        return ask(self.path, req)

    def state(self):
        return self.request(op="state")

    def set_text(self, text):
        return self.request(op="set", text=text)

    def select(self, start, end):
        return self.request(op="select", start=start, end=end)

    def copy_serves(self, data):
        """From now on Ctrl+C in the window puts `data` (bytes) on the clipboard as UTF8_STRING."""
        return self.request(op="copy_serves", hex=data.hex())

    def focus(self):
        self.desktop.xdotool("windowactivate", "--sync", self.window_id, check=False)
        self.request(op="focus")
        deadline = time.time() + 5
        while time.time() < deadline and not self.state()["focused"]:
            time.sleep(0.05)
        return self.state()

    def close(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
            self.proc.wait(timeout=5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
