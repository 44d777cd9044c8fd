"""A loopback release feed: the manifest latest.json and the packages it
offers, each request logged with the time it came. Packages are signed with
the real minisign tool, by the test key that the test build trusts
(update_key/) or by a fresh key made for one test."""
import base64
import json
import subprocess
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import urlsplit

TEST_KEY = Path(__file__).resolve().parent / "update_key" / "test.key"


def sign(data, key=TEST_KEY, trusted_comment="timestamp:1700000000\tfile:package.deb", legacy=False):
    """The minisign signature file of `data`, as text."""
    with tempfile.TemporaryDirectory() as d:
        path = Path(d) / "package.deb"
        path.write_bytes(data)
        subprocess.run(["minisign", "-S", "-s", str(key), "-m", str(path), "-t", trusted_comment,
                        *(["-l"] if legacy else [])], check=True, capture_output=True)
        return (Path(d) / "package.deb.minisig").read_text()


def fresh_key(folder):
    """A new minisign key pair in `folder`; answers the secret key's path."""
    folder = Path(folder)
    subprocess.run(["minisign", "-G", "-W", "-p", str(folder / "fresh.pub"), "-s", str(folder / "fresh.key")],
                   check=True, capture_output=True)
    return folder / "fresh.key"


class UpdateFeed:
    def __init__(self):
        self.lock = threading.Lock()
        self.requests = []  # (time, path)
        self.manifest = None  # bytes, or an int status to answer instead
        self.files = {}
        feed = self

        class Handler(BaseHTTPRequestHandler):
            def do_GET(self):
                # A proxy forwards the absolute form.
                path = urlsplit(self.path).path
                with feed.lock:
                    feed.requests.append((time.time(), path))
                    manifest, body = feed.manifest, feed.files.get(path)
                if path == "/latest.json":
                    if manifest == "close":
                        self.connection.close()
                        return
                    status, body = (manifest, b"") if isinstance(manifest, int) else (200, manifest)
                else:
                    status = 200 if body is not None else 404
                    body = body or b""
                self.send_response(status)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def endpoints(self):
        return {"updateManifest": self.base + "/latest.json"}

    def publish(self, version, package=b"", signature=None, notes="- Faster start\n- Fewer crashes",
                platform="linux-x86_64"):
        """Offers `package` as `version`, signed by the test key unless a signature file is given."""
        name = f"/quolva-translator_{version}_amd64.deb"
        sig = signature if signature is not None else sign(package)
        manifest = {"version": version, "notes": notes, "pub_date": "2025-05-01T12:00:00Z",
                    "platforms": {platform: {"url": self.base + name,
                                             "signature": base64.b64encode(sig.encode()).decode()}}}
        with self.lock:
            self.files[name] = package
            self.manifest = json.dumps(manifest).encode()
        return name

    def fail_with(self, answer):
        """The manifest's next answers: an HTTP status, raw bytes, or "close" (the connection closed unanswered)."""
        with self.lock:
            self.manifest = answer

    def paths(self):
        with self.lock:
            return [p for _, p in self.requests]

    def times(self, path="/latest.json"):
        with self.lock:
            return [t for t, p in self.requests if p == path]

    def wait_for(self, path, count=1, timeout=20):
        """Waits until `path` was asked for `count` times in all."""
        deadline = time.time() + timeout
        while len(self.times(path)) < count:
            if time.time() > deadline:
                raise AssertionError(f"the feed got {self.paths()!r}, not {count} requests of {path}")
            time.sleep(0.05)

    def close(self):
        self.server.shutdown()


class InstallerStandIn:
    """Stands in for pkexec (the test build takes it from QUOLVA_PKEXEC): keeps each call's arguments and a
    copy of the package it was handed, and succeeds."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.program = self.folder / "pkexec-stand-in"
        self.program.write_text("#!/bin/sh\n"
                                f"n=$(ls '{self.folder}' | grep -c '^call-')\n"
                                f"cp \"$3\" '{self.folder}'/package-$n\n"
                                f"printf '%s\\n' \"$@\" > '{self.folder}'/call-$n\n")
        self.program.chmod(0o755)
        self.env = {"QUOLVA_PKEXEC": str(self.program)}

    def calls(self):
        """(arguments, package bytes) of each call, in order."""
        out = []
        for n in range(len(list(self.folder.glob("call-*")))):
            args = (self.folder / f"call-{n}").read_text().splitlines()
            out.append((args, (self.folder / f"package-{n}").read_bytes()))
        return out

    def wait_for_call(self, timeout=30):
        deadline = time.time() + timeout
        while not self.calls():
            if time.time() > deadline:
                raise AssertionError("the installer was never called")
            time.sleep(0.05)
        return self.calls()[0]
