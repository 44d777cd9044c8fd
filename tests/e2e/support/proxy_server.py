"""A loopback forward proxy that demands Basic credentials. It logs every
request it gets (the request line and headers, exactly), tunnels CONNECT and
forwards absolute-form requests, one request per connection. With a TLS
context it is an HTTPS proxy: the client speaks TLS to the proxy itself."""
import base64
import select
import socket
import threading

from support.http_wire import Closed, Listener, Reader, header


class ProxyServer:
    def __init__(self, username="proxy-user", password="proxy-pass", tls_context=None):
        self.expected = "Basic " + base64.b64encode(f"{username}:{password}".encode()).decode()
        self.tls = tls_context
        self.requests = []
        self.lock = threading.Lock()
        self.listener = Listener(self._serve)
        self.port = self.listener.port

    def logged(self):
        with self.lock:
            return list(self.requests)

    def to_loopback(self):
        """What it carried to the tests' own loopback servers, leaving out the requests that the pages make
        by themselves (the translator view detects the language of its empty input when it starts)."""
        loopback = ("127.0.0.1:", "[::1]:", "localhost:")
        return [r for r in self.logged() if r["target"].split("//")[-1].startswith(loopback)]

    def close(self):
        self.listener.close()

    def _serve(self, conn):
        upstream = None
        try:
            if self.tls:
                conn = self.tls.wrap_socket(conn, server_side=True)
            reader = Reader(conn)
            raw, method, target, version, headers = reader.head()
            entry = {"method": method, "target": target, "headers": headers, "raw": raw,
                     "tls": bool(self.tls), "alpn": conn.selected_alpn_protocol() if self.tls else None}
            with self.lock:
                self.requests.append(entry)
            if header(headers, "proxy-authorization") != self.expected:
                conn.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                             b"Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n")
                return
            if method == "CONNECT":
                host, _, port = target.rpartition(":")
                upstream = socket.create_connection((host.strip("[]"), int(port)))
                conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
                if reader.buf:
                    upstream.sendall(reader.buf)
            else:
                hostport = target.split("://", 1)[1].split("/", 1)[0]
                host, _, port = hostport.rpartition(":")
                upstream = socket.create_connection((host.strip("[]"), int(port or 80)))
                kept = [(n, v) for n, v in headers
                        if n.lower() not in ("proxy-authorization", "proxy-connection", "connection")]
                head = [f"{method} {target} {version}"] + [f"{n}: {v}" for n, v in kept] + ["Connection: close"]
                upstream.sendall(("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + reader.body(headers))
            self._pipe(conn, upstream)
        except (Closed, OSError, ValueError):
            pass
        finally:
            for s in (conn, upstream):
                if s is not None:
                    try:
                        s.close()
                    except OSError:
                        pass

    @staticmethod
    def _pipe(a, b):
        """Copies both ways on this one thread (a TLS socket must not be read
        and written from two threads) until either side closes."""
        while True:
            ready = [s for s in (a, b) if getattr(s, "pending", lambda: 0)()]
            if not ready:
                ready, _, _ = select.select([a, b], [], [], 30)
                if not ready:
                    return
            for src in ready:
                data = src.recv(65536)
                if not data:
                    return
                (b if src is a else a).sendall(data)
