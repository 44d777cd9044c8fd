"""A notification server on the desktop's session bus (python3-dbusmock's
notification-daemon template) that logs every call it gets: Notify lines
carry the application name, title and body as the program sent them."""
import subprocess
import time


class NotificationServer:
    def __init__(self, desktop, log):
        self.log = log
        self.proc = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--session", "-t", "notification_daemon",
                                      "-l", str(log)],
                                     env=desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline:
            r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"],
                               env=desktop.env, capture_output=True, text=True)
            if "boolean true" in r.stdout:
                break
            time.sleep(0.1)

    def text(self):
        return self.log.read_text() if self.log.exists() else ""

    def wait_for(self, text, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline and text not in self.text():
            time.sleep(0.1)
        return self.text()

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=5)
