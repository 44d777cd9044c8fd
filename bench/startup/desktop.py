"""A private headless session for the benchmark: an Xvfb server found through
-displayfd, openbox as window manager and a session bus of our own. Use it as
a context manager; `environment(home)` gives a program's environment with its
own HOME and XDG folders under `home`."""
import os
import signal
import subprocess
import time
from pathlib import Path


class Desktop:
    def __init__(self):
        self._procs = []
        self.display = None
        self.bus_address = None

    def __enter__(self):
        try:
            self.display = self._start_xvfb()
            self.bus_address = self._start_bus()
            self._spawn(["openbox", "--sm-disable"], env=self._session_env())
            self._wait_for_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def environment(self, home):
        """The environment of one program: this session, the given HOME and XDG folders."""
        home = Path(home)
        runtime = home / "run"
        for folder in (home / ".config", home / ".cache", home / ".local" / "share"):
            folder.mkdir(parents=True, exist_ok=True)
        runtime.mkdir(mode=0o700, exist_ok=True)
        runtime.chmod(0o700)
        env = self._session_env()
        env.update({
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_DATA_HOME": str(home / ".local" / "share"),
            "XDG_RUNTIME_DIR": str(runtime),
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "1",
            "GTK_IM_MODULE": "none",
        })
        return env

    def _session_env(self):
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "QUOLVA_TEST_DRIVER")}
        env.update({"DISPLAY": self.display, "GDK_BACKEND": "x11", "XDG_SESSION_TYPE": "x11"})
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        return env

    def _spawn(self, argv, **kw):
        kw.setdefault("stdout", subprocess.DEVNULL)
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True, **kw)
        self._procs.append(proc)
        return proc

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        try:
            self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                        pass_fds=(write_fd,))
        finally:
            os.close(write_fd)
        with os.fdopen(read_fd, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        return ":" + number.decode()

    def _start_bus(self):
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        return address

    def _wait_for_window_manager(self, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self._session_env(),
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                return
            time.sleep(0.05)
        raise RuntimeError("openbox did not come up")

    def close(self):
        for proc in reversed(self._procs):
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGTERM)
        for proc in self._procs:
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        self._procs.clear()
