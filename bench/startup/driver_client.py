"""A client of the program's page driver: the Unix socket named by
QUOLVA_TEST_DRIVER that takes one {"window", "script"} object per line and
answers one {"ok"} or {"err"} line. Connections are kept open between
requests and made again when the program drops them."""
import json
import socket
import time

# Answers the page's own clock and address, so that an answer from the empty
# document a web view holds before its first load is not taken for the page.
CLOCK_SCRIPT = "return {clock: performance.timeOrigin + performance.now(), href: location.href};"


class DriverError(Exception):
    pass


class DriverClient:
    def __init__(self, path, alive, poll=0.002):
        self._path = path
        self._alive = alive
        self._poll = poll
        self._sock = None
        self._buffer = b""

    def close(self):
        if self._sock:
            self._sock.close()
            self._sock = None

    def request(self, window, script, deadline, patience=None):
        """Sends one request and answers the driver's object, or None when the socket is not there (yet) or
        no answer came within `patience` seconds."""
        try:
            if self._sock is None:
                self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self._sock.connect(self._path)
                self._buffer = b""
            wait = deadline - time.monotonic()
            self._sock.settimeout(max(0.01, min(wait, patience) if patience else wait))
            self._sock.sendall((json.dumps({"window": window, "script": script}) + "\n").encode())
            while b"\n" not in self._buffer:
                chunk = self._sock.recv(65536)
                if not chunk:
                    raise ConnectionResetError("the driver closed the connection")
                self._buffer += chunk
        except (FileNotFoundError, ConnectionError, socket.timeout):
            self.close()
            return None
        line, self._buffer = self._buffer.split(b"\n", 1)
        return json.loads(line)

    def first_script(self, window, deadline):
        """Polls until a script runs in the window's page; answers (monotonic arrival, page clock in ms)."""
        last = "no answer"
        while time.monotonic() < deadline:
            # A script sent while the view is between documents may never be answered: ask again.
            answer = self.request(window, CLOCK_SCRIPT, deadline, patience=1.0)
            arrival = time.monotonic()
            if answer is not None and isinstance(answer.get("ok"), dict):
                if not answer["ok"]["href"].startswith("about:"):
                    return arrival, answer["ok"]["clock"]
                last = "the page is still " + answer["ok"]["href"]
            elif answer is not None:
                last = answer.get("err", str(answer))
            if not self._alive():
                raise DriverError(f"the program ended before a script ran in {window}: {last}")
            time.sleep(self._poll)
        raise DriverError(f"no script ran in {window} in time: {last}")

    def run(self, window, script, deadline):
        """Runs a script in the window's page and answers its value; a page error raises DriverError."""
        answer = self.request(window, script, deadline)
        if answer is None:
            raise DriverError(f"the driver did not answer a script for {window}")
        if "err" in answer:
            raise DriverError(f"the script failed in {window}: {answer['err']}")
        return answer["ok"]
