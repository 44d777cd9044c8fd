"""A loopback HTTP/1.1 server standing in for a language-model service that
streams server-sent events. It logs every request exactly as it arrived (the
raw head, the headers in order, the body, the connection it came on, the TLS
protocol negotiated) and notes when the client closes a connection. Routes
answer with the response helpers below; unknown paths answer 404."""
import json
import socket
import threading
import time

from support.http_wire import Closed, Listener, Reader, header


class Responder:
    """Writes one response on the connection of a request."""

    def __init__(self, sock):
        self.sock = sock
        self.chunked = False

    def head(self, status=200, reason="OK", headers=(), chunked=True, length=None):
        self.chunked = chunked and length is None
        lines = [f"HTTP/1.1 {status} {reason}"] + [f"{n}: {v}" for n, v in headers]
        if self.chunked:
            lines.append("Transfer-Encoding: chunked")
        elif length is not None:
            lines.append(f"Content-Length: {length}")
        self.sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))

    def write(self, data):
        if self.chunked:
            data = b"%x\r\n%s\r\n" % (len(data), data)
        self.sock.sendall(data)

    def end(self):
        if self.chunked:
            self.sock.sendall(b"0\r\n\r\n")


def sse(pieces, delay=0.05, status=200, headers=(("Content-Type", "text/event-stream"),)):
    """Each piece is one write, `delay` seconds apart, so that the client
    receives them apart: cuts may fall inside a character."""
    def handle(r, request):
        r.head(status, "OK" if status == 200 else "Error", headers)
        for piece in pieces:
            time.sleep(delay)
            r.write(piece)
        r.end()
    return handle


def chat_answer(*pieces):
    """An OpenAI-compatible service's streamed answer, one event per piece, then the stop and the end."""
    return [b'data: %s\n\n' % json.dumps({"choices": [{"delta": {"content": p}, "finish_reason": None}]}).encode()
            for p in pieces] + [b'data: {"choices":[{"delta":{},"finish_reason":"stop"}]}\n\n', b"data: [DONE]\n\n"]


def body(data=b"", status=200, reason="OK", headers=()):
    def handle(r, request):
        r.head(status, reason, headers, chunked=False, length=len(data))
        r.write(data)
    return handle


def redirect(location, status=302):
    return body(b"moved", status=status, reason="Found", headers=(("Location", location),))


def endless(interval=0.1, limit=200):
    """Events until the client goes away (or `limit` events)."""
    def handle(r, request):
        r.head(200, "OK", (("Content-Type", "text/event-stream"),))
        for n in range(limit):
            r.write(b"data: %d\n\n" % n)
            time.sleep(interval)
        r.end()
    return handle


def broken(pieces, delay=0.05):
    """Promises more than it sends, then closes the connection."""
    def handle(r, request):
        r.head(200, "OK", (("Content-Type", "text/event-stream"),), chunked=False, length=10_000)
        for piece in pieces:
            time.sleep(delay)
            r.write(piece)
        time.sleep(delay)
        raise Closed()
    return handle


class SseServer:
    def __init__(self, tls_context=None, host="127.0.0.1", port=0):
        self.tls = tls_context
        self.requests = []
        self.connections = {}
        self.routes = {}
        self.lock = threading.Lock()
        self.listener = Listener(self._serve, host, port)
        self.host = f"[{host}]" if ":" in host else host
        self.port = self.listener.port

    def url(self, path="/", host=None):
        scheme = "https" if self.tls else "http"
        return f"{scheme}://{host or self.host}:{self.port}{path}"

    def route(self, path, handler):
        self.routes[path] = handler

    def requests_to(self, path):
        with self.lock:
            return [r for r in self.requests if r["path"] == path]

    def wait_for_requests(self, path, count=1, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = self.requests_to(path)
            if len(found) >= count:
                return found
            time.sleep(0.02)
        raise AssertionError(f"{path} got {len(self.requests_to(path))} requests, wanted {count}")

    def wait_closed(self, conn, timeout=5):
        """Seconds until the client closed connection `conn`, or an AssertionError."""
        if not self.connections[conn]["closed"].wait(timeout):
            raise AssertionError(f"connection {conn} was not closed within {timeout} s")
        return self.connections[conn]["closed_at"]

    def close(self):
        self.listener.close()

    def _serve(self, conn):
        with self.lock:
            cid = len(self.connections) + 1
            self.connections[cid] = {"closed": threading.Event(), "closed_at": None, "alpn": None}
        try:
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            if self.tls:
                conn = self.tls.wrap_socket(conn, server_side=True)
                self.connections[cid]["alpn"] = conn.selected_alpn_protocol()
            reader = Reader(conn)
            while True:
                raw, method, target, version, headers = reader.head()
                data = reader.body(headers)
                path = target.split("://", 1)[-1]
                path = path[path.find("/"):] if "://" in target else path
                path = path.split("?", 1)[0]
                request = {"conn": cid, "method": method, "target": target, "path": path, "headers": headers,
                           "body": data, "raw": raw, "alpn": self.connections[cid]["alpn"], "at": time.time()}
                with self.lock:
                    self.requests.append(request)
                handler = self.routes.get(path, body(b"not found", status=404, reason="Not Found"))
                handler(Responder(conn), request)
                if (header(headers, "connection") or "").lower() == "close":
                    break
        except (Closed, OSError, ValueError):
            pass
        finally:
            self.connections[cid]["closed_at"] = time.time()
            self.connections[cid]["closed"].set()
            try:
                conn.close()
            except OSError:
                pass
