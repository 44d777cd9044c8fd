"""The translator view as a user meets it in the running program: text typed
into the window with real keys, answers from a loopback OpenAI-compatible
service, Markdown with a table, a formula and code rendered (a screenshot is
kept under build/test-output/e2e), raw HTML and script links shown as text
and never followed, a link click handed to the user's browser, the answer
inserted into another application with Ctrl+Shift+Enter, the dictionary card
looking words up on a loopback dictionary, and the country notice following
a loopback trace. One program serves every case."""
import json
import shutil
import time
from pathlib import Path
from types import SimpleNamespace

import pytest

from fetch_page import write_config
from support import sse_server as sse
from support.browser_home import browser_home
from support.collector import Collector
from support.program import Program
from support.sse_server import SseServer
from support.x11 import geometry, role_window, wait_until

# OpenAI's own address is asked through the responses API.
PATH = "/v1/responses"
OUTPUT = Path(__file__).resolve().parents[2] / "build" / "test-output" / "e2e"
CORS = (("Content-Type", "application/json"), ("Access-Control-Allow-Origin", "*"))

MARKDOWN = "\n".join([
    "| Word | Meaning |",
    "| --- | --- |",
    "| run | to move fast |",
    "",
    "The area is $\\pi r^2$:",
    "",
    "$$",
    "\\int_0^1 x\\,dx = \\frac{1}{2}",
    "$$",
    "",
    "```python",
    "def area(r):",
    "    return 3.14 * r * r",
    "```",
    "",
    "See [the docs](https://example.test/docs).",
])


def unsafe_answer(probe):
    return "\n".join([
        f'Look: <img src="{probe.url("/img")}" onerror="fetch(\'{probe.url("/onerror")}\')">',
        "",
        f"Then [click here](javascript:fetch('{probe.url('/javascript')}')) or "
        f"<a href=\"javascript:fetch('{probe.url('/raw-link')}')\">this</a>.",
    ])


def response_events(text):
    half = len(text) // 2
    events = [{"type": "response.output_text.delta", "delta": text[:half]},
              {"type": "response.output_text.delta", "delta": text[half:]},
              {"type": "response.completed", "response": {"output_text": text}}]
    return [b"event: %s\ndata: %s\n\n" % (e["type"].encode(), json.dumps(e).encode()) for e in events]


def entry(word, meanings):
    return [{
        "word": word,
        "phonetics": [{"audio": ""}, {"text": f"/{word}/"}],
        "meanings": [{"partOfSpeech": f"sense {i}", "definitions": [{"definition": f"{word} meaning {i}",
                                                                    "example": f"{word} example {i}"}]}
                     for i in range(meanings)],
        "sourceUrls": [f"https://en.wiktionary.org/wiki/{word}"],
    }]


class Service:
    """The loopback service: chat answers by the prompt's last line, the dictionary's words, and the
    trace of the caller's country, each logged by the server."""

    def __init__(self, probe):
        self.server = SseServer()
        self.answers = {"explain this code": MARKDOWN, "show unsafe things": unsafe_answer(probe),
                        "hello there": "run zzxq flaky", "good night": "Gute Nacht"}
        self.trace = "fl=1\nloc=DE\n"
        self.server.route(PATH, self.chat)
        self.server.route("/cdn-cgi/trace", lambda r, q: sse.body(self.trace.encode(), headers=CORS)(r, q)
                          if self.trace else sse.body(b"down", status=500, reason="Error")(r, q))
        self.server.route("/api/v2/entries/en/run", sse.body(json.dumps(entry("run", 3)).encode(), headers=CORS))
        self.server.route("/api/v2/entries/en/zzxq",
                          sse.body(b'{"title": "No Definitions Found"}', status=404, reason="Not Found", headers=CORS))
        self.server.route("/api/v2/entries/en/flaky", sse.body(b"{}", status=500, reason="Error", headers=CORS))

    def chat(self, r, request):
        prompt = json.dumps(json.loads(request["body"])["input"], ensure_ascii=False)
        text = next(t for t in self.answers if t in prompt)
        sse.sse(response_events(self.answers[text]), delay=0.02)(r, request)

    def count(self, path):
        return len(self.server.requests_to(path))


@pytest.fixture(scope="module")
def probe():
    s = SseServer()
    yield s
    s.close()


@pytest.fixture(scope="module")
def service(probe):
    s = Service(probe)
    yield s
    s.server.close()


@pytest.fixture(scope="module")
def app(desktop, service, tmp_path_factory):
    collector = Collector()
    home, opened = browser_home(tmp_path_factory.mktemp("translator-layout"))
    write_config(home, {
        "provider": "OpenAI",
        "apiModel": "gpt-4o-mini",
        "apiKeys": "test-key",
        "languageDetectionEngine": "local",
        "defaultTargetLanguage": "de",
    })
    # The OpenAI address itself is the loopback service, so the settings keep
    # OpenAI's default address and the country check runs.
    base = service.server.url("")
    program = Program(desktop, home=home, endpoints={
        "analytics": collector.url, "openaiApi": base, "openaiTrace": base, "dictionaryApi": base}).start()
    program.wait_for_page("translator")
    try:
        assert wait_until(lambda: program.js("translator", EDITOR_SHOWN), timeout=10), "the translator view never showed"
        window = role_window(desktop, program.proc.pid, "translator")
        # Wide enough for every action button and the answer's code block.
        desktop.xdotool("windowsize", str(window), "900", "760")
        assert wait_until(lambda: program.js("translator", ACTION_BUTTONS) == 5, timeout=10)
        yield SimpleNamespace(program=program, opened=opened, home=home, window=window)
    finally:
        program.stop()
        collector.close()


ACTION_BUTTONS = "return document.querySelectorAll('[data-testid^=\"action-button-\"]').length;"
EDITOR_SHOWN = "return !!document.querySelector('[data-testid=\"translator-editor\"]');"

DONE = """
const answer = document.querySelector('[data-testid="translator-answer"]');
const caption = document.querySelector('[data-testid="translator-caption"]')?.textContent ?? '';
return answer && !answer.dataset.translating && /ed$/.test(caption) ? answer.textContent : null;"""


def activate(desktop, wid):
    desktop.xdotool("windowactivate", "--sync", str(wid), check=False)
    wait_until(lambda: desktop.xdotool("getactivewindow", check=False) == str(wid), timeout=5)


def ask(app, desktop, text, action="Translate"):
    """Picks the action, empties the box, types the text into it with real keys and presses Enter;
    answers the answer's text once that run is done."""
    program = app.program
    program.js("translator", """
        document.querySelector('[data-testid="translator-clear"]')?.click();
        document.querySelector(%s).click();
        return true;""" % json.dumps(f'[data-testid^="action-button-"][aria-label="{action}"]'))
    assert wait_until(lambda: program.js("translator", DONE) is None, timeout=5)
    activate(desktop, app.window)
    program.js("translator", "document.querySelector('[data-testid=\"translator-editor\"]').focus(); return true;")
    desktop.xdotool("type", "--delay", "15", text)
    # The keys reach the page after xdotool returns; Enter goes once they all have.
    assert wait_until(lambda: program.js("translator", EDITOR_TEXT) == text, timeout=5)
    desktop.xdotool("key", "Return")
    answer = wait_until(lambda: program.js("translator", DONE), timeout=15)
    assert answer is not None, program.js("translator", "return document.body.innerText")
    return answer


EDITOR_TEXT = "return document.querySelector('[data-testid=\"translator-editor\"]').value;"


def screen_point(app, desktop, selector):
    """The screen position of the middle of the first element the selector finds, scrolled into view."""
    rect = app.program.js("translator", """
        const el = document.querySelector(%s);
        el.scrollIntoView({block: 'center'});
        const r = el.getBoundingClientRect();
        return {x: r.left + r.width / 2, y: r.top + r.height / 2};""" % json.dumps(selector))
    g = geometry(desktop, app.window)
    return str(round(g["x"] + rect["x"])), str(round(g["y"] + rect["y"]))


RENDERED = """
const answer = document.querySelector('[data-testid="translator-answer"]');
await document.fonts.load('16px KaTeX_Main');
return {
  headers: [...answer.querySelectorAll('table th')].map((e) => e.textContent),
  cells: [...answer.querySelectorAll('table td')].map((e) => e.textContent),
  formulas: answer.querySelectorAll('.katex').length,
  displayFormulas: answer.querySelectorAll('.katex-display').length,
  katexFont: document.fonts.check('16px KaTeX_Main'),
  keywords: [...answer.querySelectorAll('.hljs-keyword')].map((e) => e.textContent),
  lineNumbers: answer.querySelector('.quolva-code-lines')?.textContent,
};"""


def test_a_markdown_answer_renders_its_table_formulas_and_highlighted_code(app, desktop, service):
    ask(app, desktop, "explain this code", action="Explain Code")
    got = wait_until(lambda: (lambda r: r if r["formulas"] and r["keywords"] else None)(
        app.program.js("translator", RENDERED)), timeout=10)
    assert got == {"headers": ["Word", "Meaning"], "cells": ["run", "to move fast"], "formulas": 2,
                   "displayFormulas": 1, "katexFont": True, "keywords": ["def", "return"], "lineNumbers": "1\n2\n"}
    g = geometry(desktop, app.window)
    app.program.invoke("translator", "screenshot", {"x": g["x"] + 10, "y": g["y"] + 10})
    shot = app.home / ".cache" / "com.quolva.translator" / "ocr_images" / "fullscreen.png"
    OUTPUT.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(shot, OUTPUT / "markdown-answer.png")


def test_a_link_click_goes_to_the_browser_and_the_view_stays(app, desktop):
    ask(app, desktop, "explain this code", action="Explain Code")
    start = app.program.js("translator", "return location.href")
    desktop.xdotool("mousemove", *screen_point(app, desktop, '[data-testid="translator-answer"] a'))
    desktop.xdotool("click", "1")
    assert wait_until(lambda: app.opened.exists() and app.opened.read_text().splitlines(), timeout=10)
    assert app.opened.read_text().splitlines() == ["https://example.test/docs"]
    assert app.program.js("translator", "return location.href") == start


UNSAFE = """
const answer = document.querySelector('[data-testid="translator-answer"]');
return {
  text: answer.textContent,
  elements: answer.querySelectorAll('img, script, iframe, [onerror]').length,
  links: answer.querySelectorAll('a').length,
  hrefs: [...answer.querySelectorAll('a[href]')].map((a) => a.getAttribute('href')),
};"""


def test_raw_html_and_script_links_show_as_text_and_reach_nothing(app, desktop, probe):
    ask(app, desktop, "show unsafe things", action="Explain Code")
    got = app.program.js("translator", UNSAFE)
    assert got["elements"] == 0
    assert '<img src="%s"' % probe.url("/img") in got["text"]
    assert "<a href=\"javascript:" in got["text"]
    assert got["links"] == 1 and got["hrefs"] == []
    desktop.xdotool("mousemove", *screen_point(app, desktop, '[data-testid="translator-answer"] a'))
    desktop.xdotool("click", "1")
    time.sleep(1.5)
    assert probe.requests == []
    assert not app.opened.exists() or "javascript" not in app.opened.read_text()


def test_ctrl_shift_enter_inserts_the_answer_into_the_other_application(app, desktop, fixture_window):
    fixture_window.set_text("")
    fixture_window.focus()
    # Shown from outside, the translator remembers the fixture as the window to go back to.
    app.program.invoke("translator", "show_translator_window_command")
    assert ask(app, desktop, "good night") == "Gute Nacht"
    desktop.xdotool("key", "ctrl+shift+Return")
    assert wait_until(lambda: fixture_window.state()["text"] == "Gute Nacht", timeout=10), fixture_window.state()


CARD = """
const card = document.querySelector('[data-testid="dictionary-card"]');
return card && card.dataset.status !== 'loading'
  ? {status: card.dataset.status, label: card.getAttribute('aria-label'),
     meanings: [...card.querySelectorAll('[data-testid="dictionary-meaning"]')].map((m) => m.textContent)}
  : null;"""


def test_the_dictionary_card_remembers_unknown_words_and_asks_again_after_a_failure(app, desktop, service):
    assert ask(app, desktop, "hello there") == "run zzxq flaky"
    away = screen_point(app, desktop, '[data-testid="translator-editor"]')

    def hover(word):
        desktop.xdotool("mousemove", *screen_point(app, desktop, f'[data-word-link="{word}"]'))
        card = wait_until(lambda: app.program.js("translator", CARD), timeout=5)
        desktop.xdotool("mousemove", *away)
        assert wait_until(lambda: app.program.js("translator", CARD) is None, timeout=5)
        return card

    for _ in range(2):
        assert hover("run") == {"status": "ready", "label": "Definition of run",
                                "meanings": ["sense 0run meaning 0run example 0", "sense 1run meaning 1run example 1"]}
        assert hover("zzxq")["status"] == "empty"
        assert hover("flaky")["status"] == "error"
    assert [service.count(f"/api/v2/entries/en/{w}") for w in ("run", "zzxq", "flaky")] == [1, 1, 2]


NOTICE = """
const notice = document.querySelector('[data-testid="translator-country-notice"]');
return notice ? {kind: notice.dataset.kind, text: notice.textContent} : 'none';"""


def toggle_settings(app):
    app.program.js("translator", "document.querySelector('[data-testid=\"translator-settings\"]').click(); return true;")


@pytest.mark.parametrize("trace, notice", [
    ("fl=1\nloc=DE\n", "none"),
    ("fl=1\nloc=CN\n", {"kind": "unsupported", "name": "China"}),
    (None, {"kind": "undetected"}),
    ("fl=1\nip=127.0.0.1\n", {"kind": "undetected"}),
])
def test_the_country_notice_follows_the_trace_each_time_the_settings_panel_opens_or_closes(app, service, trace,
                                                                                           notice):
    asked = service.count("/cdn-cgi/trace")
    service.trace = trace
    toggle_settings(app)
    service.server.wait_for_requests("/cdn-cgi/trace", asked + 1)
    time.sleep(0.5)
    got = app.program.js("translator", NOTICE)
    if notice == "none":
        assert got == "none"
    else:
        assert got["kind"] == notice["kind"]
        assert "supported region" in got["text"]
        if "name" in notice:
            assert notice["name"] in got["text"]
