"""Images dragged onto the translator window from another program: an English
text in a PNG is recognised inside the page and its text reaches the
language-model service in the translation request; a PNG over 1 MB, two files
at once and a PDF each give their alert and send nothing."""
import json
import os
import time
from pathlib import Path

import pytest

from fetch_page import openai_at, write_config
from support import sse_server as sse
from support.file_drag import drag_files
from support.program import Program
from support.sse_server import SseServer
from support.test_images import large_png, pdf, text_png
from support.x11 import role_window, wait_until

PATH = "/v1/chat/completions"
ANSWER = [
    b'data: {"choices":[{"delta":{"role":"assistant","content":"ok"},"finish_reason":null}]}\n\n',
    b'data: {"choices":[{"delta":{},"finish_reason":"stop"}]}\n\n',
]

ALERT = "return document.querySelector('[data-testid=image-alert]')?.textContent ?? null"
CLOSE_ALERT = "document.querySelector('[data-testid=image-alert-close]').click(); return null"


@pytest.fixture(scope="module")
def service():
    s = SseServer()
    s.route(PATH, sse.sse(ANSWER, delay=0.01))
    yield s
    s.close()


@pytest.fixture(scope="module")
def translator(desktop, service, module_collector):
    """One program for the module, its OpenAI provider pointed at the loopback service."""
    home = Path(desktop.tmp) / f"image-input-{os.getpid()}-{time.monotonic_ns()}"
    write_config(home, {**openai_at(service, PATH), "defaultTargetLanguage": "zh-Hans"})
    p = Program(desktop, home=home, endpoints={"analytics": module_collector.url}).start()
    p.wait_for_page("translator")
    assert wait_until(lambda: p.js("translator", "return document.querySelector('[data-translator-view]') !== null"))
    yield p
    p.stop()


def drop(program, desktop, *paths):
    drag_files(desktop, paths, role_window(desktop, program.proc.pid, "translator"))


def test_the_text_of_a_dropped_png_is_translated(translator, desktop, service, tmp_path):
    drop(translator, desktop, text_png(tmp_path / "sentence.png"))
    request = service.wait_for_requests(PATH, timeout=60)[0]
    content = json.loads(request["body"])["messages"][-1]["content"]
    # The two lines of the image stay two lines.
    assert content.endswith("\n\nThe quick brown fox jumps\nover the lazy dog")
    assert wait_until(lambda: translator.js("translator", "return document.querySelector("
                                            "'[data-testid=translator-editor]').value").startswith("The quick brown fox"))


@pytest.mark.parametrize("make, alert", [
    (lambda d: [large_png(d / "noise.png")], "File size must be less than 1MB"),
    (lambda d: [text_png(d / "one.png"), text_png(d / "two.png")], "Only one file can be uploaded at a time."),
    (lambda d: [pdf(d / "paper.pdf")], "invalid file type"),
], ids=["2 MB PNG", "two files", "PDF"])
def test_a_refused_drop_shows_its_alert_and_sends_nothing(translator, desktop, service, tmp_path, make, alert):
    sent = len(service.requests_to(PATH))
    drop(translator, desktop, *make(tmp_path))
    assert wait_until(lambda: translator.js("translator", ALERT)) == alert
    translator.js("translator", CLOSE_ALERT)
    assert wait_until(lambda: translator.js("translator", ALERT) is None)
    assert len(service.requests_to(PATH)) == sent
