"""Reading HTTP/1.1 messages off a raw socket, for the loopback servers that
must log exactly what arrived, and the accept loop they share."""
import errno
import socket
import threading
import time


class Closed(Exception):
    pass


class Reader:
    def __init__(self, sock):
        self.sock = sock
        self.buf = b""

    def _fill(self):
        data = self.sock.recv(65536)
        if not data:
            raise Closed()
        self.buf += data

    def head(self):
        """The request line and headers: (raw bytes, method, target, version, [(name, value)])."""
        while b"\r\n\r\n" not in self.buf:
            self._fill()
        raw, self.buf = self.buf.split(b"\r\n\r\n", 1)
        lines = raw.decode("latin-1").split("\r\n")
        method, target, version = lines[0].split(" ", 2)
        headers = []
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers.append((name, value.strip()))
        return raw + b"\r\n\r\n", method, target, version, headers

    def exactly(self, n):
        while len(self.buf) < n:
            self._fill()
        data, self.buf = self.buf[:n], self.buf[n:]
        return data

    def body(self, headers):
        length = header(headers, "content-length")
        if length is not None:
            return self.exactly(int(length))
        if (header(headers, "transfer-encoding") or "").lower() == "chunked":
            out = b""
            while True:
                while b"\r\n" not in self.buf:
                    self._fill()
                size_line, self.buf = self.buf.split(b"\r\n", 1)
                size = int(size_line.split(b";")[0], 16)
                chunk = self.exactly(size + 2)[:-2]
                if size == 0:
                    return out
                out += chunk
        return b""


def header(headers, name):
    for n, v in headers:
        if n.lower() == name:
            return v
    return None


class Listener:
    """A loopback listening socket whose connections are each served on a thread of their own."""

    def __init__(self, serve, host="127.0.0.1", port=0):
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self.sock = socket.socket(family, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._bind(host, port)
        self.sock.listen(64)
        self.port = self.sock.getsockname()[1]
        self.serve = serve
        threading.Thread(target=self._accept, daemon=True).start()

    def _bind(self, host, port):
        # A fixed port (a service's default address) may be held for a while by
        # another suite running on the same machine: wait for it to be free.
        deadline = time.monotonic() + (60 if port else 0)
        while True:
            try:
                self.sock.bind((host, port))
                return
            except OSError as err:
                if err.errno != errno.EADDRINUSE or time.monotonic() > deadline:
                    raise
                time.sleep(0.2)

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            threading.Thread(target=self.serve, args=(conn,), daemon=True).start()
