"""A loopback HTTP server standing in for the analytics endpoint."""
import json
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Collector:
    def __init__(self, hang=False):
        self.hang = hang
        self.requests = []
        self.lock = threading.Lock()
        collector = self

        class Handler(BaseHTTPRequestHandler):
            def do_POST(self):
                length = int(self.headers.get("Content-Length", 0))
                body = self.rfile.read(length)
                with collector.lock:
                    collector.requests.append({"path": self.path, "headers": dict(self.headers), "body": body})
                if collector.hang:
                    time.sleep(30)
                    return
                self.send_response(200)
                self.send_header("Content-Length", "2")
                self.end_headers()
                self.wfile.write(b"{}")

            def log_message(self, *args):
                pass

        self.server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        # A program killed while it connects (at its exit it sends "app_exited") can leave the listening
        # socket readable with nothing to accept: a blocking accept would then hold close() for ever.
        self.server.socket.setblocking(False)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/collect"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def events(self):
        """Every event received so far, in order: dicts with name and properties."""
        out = []
        with self.lock:
            for r in self.requests:
                try:
                    out.extend(json.loads(r["body"]).get("events", []))
                except ValueError:
                    pass
        return out

    def names(self):
        return [e.get("name") for e in self.events()]

    def wait_for(self, name, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for e in self.events():
                if e.get("name") == name:
                    return e
            time.sleep(0.05)
        raise AssertionError(f"the collector never received {name!r}; it saw {self.names()}")

    def close(self):
        self.server.shutdown()
