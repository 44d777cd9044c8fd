"""The writing pill over a writing run in another application: the writing
hotkey, pressed in the fixture window, starts a run translated by a loopback
service; the pill reads "Translating · " and the language while the answer is
typed, "Done" at the end, then fades. The very first run after start-up
builds the pill's window, so its page loads after the start was announced
and finds the run by asking the native side."""
import pytest

from fetch_page import openai_at, write_config
from support import sse_server as sse
from support.program import Program
from support.x11 import wait_until

WRITING_HOTKEY = "ctrl+alt+w"
PATH = "/v1/chat/completions"

PILL = """
    const row = document.querySelector('[data-indicator-row]');
    return {label: document.querySelector('[data-indicator-label]')?.textContent ?? null,
            row: row?.dataset.indicatorRow ?? null,
            icon: document.querySelector('[data-indicator-icon]')?.dataset.indicatorIcon ?? null,
            dots: !!document.querySelector('[data-indicator-dots]')};"""

# Every state the pill takes from now on, in order.
RECORDER = """
    window.__pill = [];
    const pill = () => { %s };
    const note = () => {
      const now = pill();
      if (JSON.stringify(now) !== JSON.stringify(window.__pill.at(-1))) window.__pill.push(now);
    };
    note();
    new MutationObserver(note).observe(document.body, {subtree: true, childList: true, characterData: true,
                                                      attributes: true});
    return null;""" % PILL


@pytest.fixture(scope="module")
def writer(desktop, module_sse_server, module_collector, tmp_path_factory):
    home = tmp_path_factory.mktemp("indicator-home")
    write_config(home, {**openai_at(module_sse_server, PATH), "writingHotkey": WRITING_HOTKEY,
                        "writingTargetLanguage": "zh-Hans", "runAtStartup": True})
    p = Program(desktop, home=home, args=["--silently"], endpoints={"analytics": module_collector.url}).start()
    p.wait_for_page("translator")
    p.wait_for_hotkey(WRITING_HOTKEY)
    yield p
    p.stop()


def pill(program):
    return program.js("writing_indicator", PILL)


def run_in_fixture(writer, fixture_window, text):
    fixture_window.set_text(text)
    fixture_window.focus()
    writer.desktop.xdotool("key", WRITING_HOTKEY)


def test_the_first_run_after_start_up_shows_on_the_pill_and_ends_with_done(writer, module_sse_server, fixture_window):
    module_sse_server.route(PATH, sse.sse(sse.chat_answer("ein ", "Text ", "hier"), delay=0.8))
    run_in_fixture(writer, fixture_window, "a text")
    # The window did not exist when the run was announced: the page recovers it.
    writer.wait_for_page("writing_indicator")
    running = wait_until(lambda: (lambda s: s if s["label"] == "Translating · zh-Hans" else None)(pill(writer)))
    assert running == {"label": "Translating · zh-Hans", "row": "visible", "icon": "pen", "dots": True}, pill(writer)
    writer.js("writing_indicator", RECORDER)
    assert wait_until(lambda: fixture_window.state()["text"] == "ein Text hier", timeout=10), fixture_window.state()
    assert wait_until(lambda: pill(writer)["row"] == "hidden", timeout=5), pill(writer)
    states = writer.js("writing_indicator", "return window.__pill")
    assert {"label": "Done", "row": "visible", "icon": "check", "dots": False} in states, states
    assert states[-1]["row"] == "hidden"


def test_a_later_run_is_followed_through_its_events(writer, module_sse_server, fixture_window):
    writer.js("writing_indicator", RECORDER)
    module_sse_server.route(PATH, sse.sse(sse.chat_answer("noch ", "einer"), delay=0.5))
    run_in_fixture(writer, fixture_window, "another")
    assert wait_until(lambda: fixture_window.state()["text"] == "noch einer", timeout=10), fixture_window.state()
    assert wait_until(lambda: pill(writer)["row"] == "hidden", timeout=5), pill(writer)
    seen = [(s["label"], s["row"]) for s in writer.js("writing_indicator", "return window.__pill")]
    wanted = [("Translating · zh-Hans", "visible"), ("Done", "visible"), ("Done", "hidden")]
    rest = iter(seen)
    assert all(step in rest for step in wanted), seen  # in this order
