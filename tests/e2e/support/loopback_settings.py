"""A HOME whose settings send translations to a loopback OpenAI-compatible
service (sse_server.py), with the local language detection."""
import json
import os
import time
from pathlib import Path

from support.program import IDENTIFIER

CHAT_PATH = "/v1/chat/completions"


def loopback_openai_home(desktop, service, name, **settings):
    home = Path(desktop.tmp) / f"{name}-{os.getpid()}-{time.monotonic_ns()}"
    (home / ".config" / IDENTIFIER).mkdir(parents=True)
    (home / ".config" / IDENTIFIER / "config.json").write_text(json.dumps({
        "provider": "OpenAI",
        "apiURL": service.url(""),
        "apiURLPath": CHAT_PATH,
        "apiModel": "gpt-4o-mini",
        "apiKeys": "test-key",
        "languageDetectionEngine": "local",
        **settings,
    }))
    return home
