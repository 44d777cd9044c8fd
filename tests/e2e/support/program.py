"""The real executable, started with its own HOME and XDG folders, driven
through its test driver socket."""
import json
import os
import signal
import socket
import subprocess
import tempfile
import time
from pathlib import Path

from support.line_socket import ask

EXECUTABLE = os.environ.get("QUOLVA_EXECUTABLE") or str(
    Path(__file__).resolve().parents[3] / "build" / "test" / "src" / "quolva-translator")
IDENTIFIER = "com.quolva.translator"


PAGE_READY = """
if (document.readyState !== 'complete' || !window.__QUOLVA__) return false;
const restores = ['translator', 'history'].includes(window.__QUOLVA__.window.label);
return !restores || document.documentElement.dataset.windowState === 'restored';"""


class ScriptError(Exception):
    """A page script failed or the page rejected a call; the text is the page's.
    `error_object` tells a refused call (an Error object) from a command's own error text."""

    def __init__(self, text, error_object=False):
        super().__init__(text)
        self.text = text
        self.error_object = error_object

    def __str__(self):
        return self.text


class Program:
    def __init__(self, desktop, home=None, args=(), env=None, endpoints=None):
        self.desktop = desktop
        self.home = Path(home or tempfile.mkdtemp(prefix="quolva-home-", dir=desktop.tmp))
        self.driver_path = str(self.home / "driver.sock")
        self.env = dict(desktop.env)
        self.env.update({
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_DATA_HOME": str(self.home / ".local" / "share"),
            "XDG_RUNTIME_DIR": str(self.home / "run"),
            "QUOLVA_TEST_DRIVER": self.driver_path,
            # Each program listens on a socket of its own; a test that wants the
            # machine-wide one sets this empty.
            "QUOLVA_SOCKET_PATH": str(self.home / "velmora.sock"),
            "GSETTINGS_BACKEND": "memory",
            "GTK_IM_MODULE": "none",
            "NO_AT_BRIDGE": "1",
            "WEBKIT_DISABLE_COMPOSITING_MODE": "1",
        })
        (self.home / "run").mkdir(mode=0o700, parents=True, exist_ok=True)
        if endpoints is not None:
            path = self.home / "endpoints.json"
            path.write_text(json.dumps(endpoints))
            self.env["QUOLVA_ENDPOINTS_FILE"] = str(path)
        # A value of None leaves the variable out.
        for name, value in (env or {}).items():
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        self.stdout_path = self.home / "stdout.txt"
        self.stderr_path = self.home / "stderr.txt"
        self.proc = None
        self.args = list(args)

    # Process control ------------------------------------------------------
    def start(self):
        self.proc = subprocess.Popen([EXECUTABLE, *self.args], env=self.env, cwd=str(self.home),
                                     stdout=open(self.stdout_path, "wb"), stderr=open(self.stderr_path, "wb"),
                                     start_new_session=True)
        return self

    def run_second(self, args=(), timeout=10):
        """Starts the program again in the same session; answers (status, seconds)."""
        started = time.monotonic()
        r = subprocess.run([EXECUTABLE, *args], env=self.env, cwd=str(self.home), capture_output=True,
                           timeout=timeout)
        return r.returncode, time.monotonic() - started

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def stop(self):
        if self.alive():
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        else:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except (ProcessLookupError, AttributeError, TypeError):
                pass

    def stdout(self):
        return self.stdout_path.read_text(errors="replace")

    def stderr(self):
        return self.stderr_path.read_text(errors="replace")

    def wait_for_output(self, text, timeout=20, stream="stdout"):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in (self.stdout() if stream == "stdout" else self.stderr()):
                return True
            if not self.alive():
                break
            time.sleep(0.05)
        raise AssertionError(f"{text!r} not seen on {stream}; stdout={self.stdout()!r} stderr={self.stderr()!r}")

    # Pages ------------------------------------------------------------------
    def js(self, window, script, timeout=20):
        """Runs `script` as the body of an async function in the window's page."""
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            try:
                answer = ask(self.driver_path, {"window": window, "script": script},
                             timeout=max(1, deadline - time.time()))
                if "ok" in answer:
                    return answer["ok"]
                last = answer["err"]
                raise ScriptError(last)
            except (FileNotFoundError, ConnectionRefusedError) as e:
                last = str(e)
                if not self.alive():
                    raise AssertionError(f"the program ended: {self.stderr()}")
                time.sleep(0.1)
        raise AssertionError(f"the test driver did not answer: {last}")

    def wait_for_page(self, window="translator", timeout=30):
        """Waits until the window's page has run its script and the API is present, and, for the pages
        that bring their window up as they start (translator, history), until they have done so."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if self.js(window, PAGE_READY, timeout=max(1, deadline - time.time())):
                    return
            except ScriptError:
                pass
            time.sleep(0.1)
        raise AssertionError(f"the page of {window} did not load")

    def wait_for_hotkey(self, chord, timeout=10):
        """Waits until the translator page has registered the chord."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.invoke("translator", "plugin:global-shortcut|is_registered", {"shortcut": chord}):
                return
            time.sleep(0.05)
        raise AssertionError(f"the hotkey {chord} was not registered")

    def invoke(self, window, command, args=None):
        """Invokes a command from a page; answers the result or raises ScriptError with the page's error."""
        script = ("try { return {ok: await window.__QUOLVA__.core.invoke(%s, %s)}; }"
                  " catch (e) { return {err: e instanceof Error ? e.message : String(e), error_object: e instanceof Error}; }") % (json.dumps(command), json.dumps(args or {}))
        answer = self.js(window, script)
        if "err" in answer:
            raise ScriptError(answer["err"], answer["error_object"])
        return answer.get("ok")

    # Windows ------------------------------------------------------------------
    def x_windows(self, name=None):
        args = ["search", "--pid", str(self.proc.pid)]
        if name is not None:
            args = ["search", "--name", f"^{name}$"]
        out = self.desktop.xdotool(*args, check=False)
        return [w for w in out.split()]

    def wait_for_x_window(self, name, timeout=20, visible=True):
        deadline = time.time() + timeout
        while time.time() < deadline:
            args = ["search"] + (["--onlyvisible"] if visible else []) + ["--name", f"^{name}$"]
            out = self.desktop.xdotool(*args, check=False)
            if out:
                return out.split()[0]
            time.sleep(0.1)
        raise AssertionError(f"no window named {name!r} appeared")
