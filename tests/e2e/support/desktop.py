"""A private headless desktop: Xvfb, openbox and a session bus. Without the
window manager, windows land exactly where they are placed."""
import os
import shutil
import signal
import subprocess
import tempfile
import time


class Desktop:
    def __init__(self, window_manager=True, screen="1280x1024x24"):
        self.procs = []
        self.tmp = tempfile.mkdtemp(prefix="quolva-desktop-")
        self.display = self._start_xvfb(screen)
        self.env = dict(os.environ)
        self.env.update({"DISPLAY": self.display, "GDK_BACKEND": "x11", "XDG_SESSION_TYPE": "x11"})
        self.env.pop("WAYLAND_DISPLAY", None)
        self.bus_address = self._start_bus()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        if window_manager:
            self._start(["openbox", "--sm-disable"], env=self.env)
            self.wait_for_window_manager()

    def _start(self, argv, **kw):
        proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True, **kw)
        self.procs.append(proc)
        return proc

    def _start_xvfb(self, screen):
        read_fd, write_fd = os.pipe()
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        self.procs.append(proc)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    raise RuntimeError("Xvfb did not start")
                number += byte
        return ":" + number.decode().strip()

    def _start_bus(self):
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, check=True).stdout.split()
        self.bus_pid = int(out[1])
        return out[0]

    def wait_for_window_manager(self, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                               capture_output=True, text=True)
            if "window id" in r.stdout:
                return
            time.sleep(0.1)

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if check and r.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)} failed: {r.stderr}")
        return r.stdout.strip()

    def close(self):
        for proc in reversed(self.procs):
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for proc in self.procs:
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        shutil.rmtree(self.tmp, ignore_errors=True)
