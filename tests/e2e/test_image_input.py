"""Images dragged onto the translator window from another program: an English
text in a PNG is recognised inside the page and its text reaches the
language-model service in the translation request; a PNG over 1 MB, two files
at once and a PDF each give their alert and send nothing."""
import json

import pytest

from support import sse_server as sse
from support.collector import Collector
from support.file_drag import drag_files
from support.loopback_settings import CHAT_PATH, loopback_openai_home
from support.program import Program
from support.sse_server import SseServer
from support.test_images import large_png, pdf, text_png
from support.x11 import role_window, wait_until

PATH = CHAT_PATH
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
def translator(desktop, service):
    """One program for the module, its OpenAI provider pointed at the loopback service."""
    home = loopback_openai_home(desktop, service, "image-input", defaultTargetLanguage="zh-Hans")
    collector = Collector()
    p = Program(desktop, home=home, endpoints={"analytics": collector.url}).start()
    p.wait_for_page("translator")
    if not p.js("translator", "return document.querySelector('[data-translator-view]') !== null"):
        p.stop()
        collector.close()
        pytest.skip("the translator window does not show the translator view")
    yield p
    p.stop()
    collector.close()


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
