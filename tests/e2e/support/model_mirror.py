"""Loopback HTTPS servers standing in for the three speech-model mirrors. Each
logs every request it got (support.sse_server) and serves archives on the
paths the program asks for; the test model archives are made by
tests/tts_models/make_archives.py, whose digests the test build compiles."""
import json
import sys
import threading
import time
from pathlib import Path

from support.sse_server import SseServer

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tests" / "tts_models"))
import make_archives  # noqa: E402

ZH = "vits-melo-tts-zh_en.tar.bz2"
EN = "kokoro-en-v0_19.tar.bz2"
ENDPOINT_NAMES = ("ttsMirrorRelease", "ttsMirrorAssets", "ttsMirrorCodeHost")
DIGEST_KEYS = {ZH: "ttsArchiveSha256Zh", EN: "ttsArchiveSha256En"}


def mirror_path(index, archive):
    if index < 2:
        return "/sherpa/tts/" + archive
    return "/k2-fsa/sherpa-onnx/releases/download/tts-models/" + archive


def build_test_archives(folder):
    """{archive name: bytes} of the test models, checked against the digests
    that the test build compiles."""
    digests = make_archives.model_archives(folder)
    keys = json.loads((ROOT / "app" / "endpoints.test.json").read_text())["keys"]
    for name, digest in digests.items():
        assert keys[DIGEST_KEYS[name]] == digest, (
            f"{name} is no longer the archive whose digest app/endpoints.test.json holds: "
            f"set {DIGEST_KEYS[name]} to {digest}")
    return {name: (Path(folder) / name).read_bytes() for name in digests}


class ModelMirrors:
    def __init__(self, test_ca):
        self.servers = [SseServer(tls_context=test_ca.server_context()) for _ in range(3)]
        self.finished = {}  # (index, archive) -> times the response was complete
        self.lock = threading.Lock()

    def endpoints(self):
        return {name: server.url("") for name, server in zip(ENDPOINT_NAMES, self.servers)}

    def url(self, index, archive):
        return self.servers[index].url(mirror_path(index, archive))

    def serve(self, index, archive, data, status=200, reason="OK", pieces=1, delay=0.0):
        """Answers the archive's path on mirror `index` with `data`, announced
        by its length and written in `pieces` writes `delay` seconds apart."""
        def handle(r, request):
            r.head(status, reason, chunked=False, length=len(data))
            size = max(1, -(-len(data) // pieces))
            for at in range(0, len(data), size):
                time.sleep(delay)
                r.write(data[at:at + size])
            with self.lock:
                self.finished.setdefault((index, archive), []).append(time.time())
        self.servers[index].route(mirror_path(index, archive), handle)

    def requests(self, index=None):
        servers = self.servers if index is None else [self.servers[index]]
        return [r for s in servers for r in s.requests]

    def close(self):
        for s in self.servers:
            s.close()
