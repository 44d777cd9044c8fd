"""The writing assistant against another application: the writing hotkey,
pressed in it, takes the focused input's selection or whole content, the
translator page has it translated by the loopback service and the streamed
answer is typed back in its place (line feeds as the configured chord) while
the writing indicator shows; a second press during a run does nothing; the
end of a run takes the indicator down without touching a newer one. The
fixture window is the other application and reports every key it got."""
import json
import time

import pytest

from fetch_page import openai_at, write_config
from support import sse_server as sse
from support.page_events import record, recorded
from support.program import Program
from support.sse_server import SseServer
from support.x11 import geometry, role_window, wait_until

SELECT_ALL = ["press Control_L", "press a", "release a", "release Control_L"]
COPY = ["press Control_L", "press c", "release c", "release Control_L"]
RIGHT = ["press Right", "release Right"]
SHIFT_ENTER = ["press Shift_L", "press Return", "release Return", "release Shift_L"]
WRITING_HOTKEY = "ctrl+alt+w"
PATH = "/v1/chat/completions"


def settings(program, config):
    write_config(program.home, config)
    program.invoke("translator", "clear_config_cache")


def contains(events, run):
    return any(events[i:i + len(run)] == run for i in range(len(events) - len(run) + 1))


def key_events_of(fixture_window, action):
    before = len(fixture_window.state()["key_events"])
    action()
    return fixture_window.state()["key_events"][before:]


@pytest.fixture(scope="module")
def service():
    s = SseServer()
    yield s
    s.close()


@pytest.fixture(scope="module")
def writer(desktop, service, module_collector, tmp_path_factory):
    """One program for the runs of the writing hotkey, translating through the loopback service."""
    home = tmp_path_factory.mktemp("writer-home")
    write_config(home, {**openai_at(service, PATH), "writingHotkey": WRITING_HOTKEY,
                        "writingNewlineHotkey": "shift+enter", "writingTargetLanguage": "de", "runAtStartup": True})
    p = Program(desktop, home=home, args=["--silently"], endpoints={"analytics": module_collector.url}).start()
    p.wait_for_page("translator")
    p.wait_for_hotkey(WRITING_HOTKEY)
    yield p
    p.stop()


def user_text(request):
    return json.loads(request["body"])["messages"][-1]["content"]


def test_the_whole_content_is_replaced_by_the_streamed_translation(writer, service, module_collector, fixture_window):
    service.route(PATH, sse.sse(sse.chat_answer("A", "\n", "B"), delay=0.3))
    fixture_window.set_text("line1\r\nline2\r\n")
    fixture_window.focus()
    before = len(fixture_window.state()["key_events"])
    requests = len(service.requests_to(PATH))

    writer.desktop.xdotool("key", WRITING_HOTKEY)

    request = service.wait_for_requests(PATH, requests + 1)[requests]
    assert user_text(request).endswith("line1\nline2")
    assert wait_until(lambda: indicator_viewable(writer))
    assert wait_until(lambda: fixture_window.state()["text"] == "A\nB", timeout=10), fixture_window.state()
    assert wait_until(lambda: not indicator_viewable(writer), timeout=3)
    keys = fixture_window.state()["key_events"][before:]
    # The capture, then the first piece replaces the whole input; the line feed is the chord.
    assert contains(keys, COPY + SELECT_ALL + COPY + RIGHT + SELECT_ALL)
    assert contains(keys, SHIFT_ENTER)
    assert module_collector.wait_for("writing")["properties"] == {}


def test_with_a_selection_only_the_selection_is_replaced(writer, service, fixture_window):
    service.route(PATH, sse.sse(sse.chat_answer("th", "at"), delay=0.3))
    fixture_window.set_text("keep  this\r\n text")
    fixture_window.select(5, 12)
    fixture_window.focus()
    before = len(fixture_window.state()["key_events"])
    requests = len(service.requests_to(PATH))

    writer.desktop.xdotool("key", WRITING_HOTKEY)

    assert user_text(service.wait_for_requests(PATH, requests + 1)[requests]).endswith(":\n\n this")
    assert wait_until(lambda: fixture_window.state()["text"] == "keep that text", timeout=10), fixture_window.state()
    keys = fixture_window.state()["key_events"][before:]
    assert contains(keys, COPY) and not contains(keys, SELECT_ALL)


def test_a_second_press_during_a_run_sends_no_key(writer, service, module_collector, fixture_window):
    service.route(PATH, sse.sse(sse.chat_answer("slow"), delay=2))
    fixture_window.set_text("some words")
    fixture_window.focus()
    requests = len(service.requests_to(PATH))
    started = module_collector.names().count("writing")
    writer.desktop.xdotool("key", WRITING_HOTKEY)
    service.wait_for_requests(PATH, requests + 1)

    second = key_events_of(fixture_window, lambda: (writer.desktop.xdotool("key", WRITING_HOTKEY), time.sleep(0.5)))
    assert "press c" not in second, second  # only the hotkey's own modifiers reached the window
    assert wait_until(lambda: fixture_window.state()["text"] == "slow", timeout=10)
    assert len(service.requests_to(PATH)) == requests + 1
    assert module_collector.names().count("writing") == started + 1  # once per run, not per press

    # Once the run has ended, the next press starts another.
    assert wait_until(lambda: not indicator_viewable(writer), timeout=10)
    service.route(PATH, sse.sse(sse.chat_answer("again"), delay=0.05))
    writer.desktop.xdotool("key", WRITING_HOTKEY)
    assert wait_until(lambda: fixture_window.state()["text"] == "again", timeout=10)
    assert user_text(service.wait_for_requests(PATH, requests + 2)[requests + 1]).endswith("slow")


@pytest.mark.parametrize("config", [
    {},
    {"writingNewlineHotkey": ""},
    {"writingNewlineHotkey": "Shift+Enter"},
    {"writingNewlineHotkey": " + \u00e9"},
])
def test_a_line_feed_without_a_chord_is_typed(program, fixture_window, config):
    settings(program, config)
    fixture_window.set_text("")
    fixture_window.focus()
    typed = key_events_of(fixture_window, lambda: program.invoke("translator", "write_to_input", {"text": "A\nB"}))
    assert fixture_window.state()["text"] == "A\nB", " ".join(typed)
    assert "press Return" in typed and not contains(typed, SHIFT_ENTER)


def test_typing_keeps_the_windows_responsive_and_the_pieces_in_order(program, fixture_window):
    fixture_window.set_text("")
    fixture_window.focus()
    pieces = ["the first piece, typed slowly;", " then the second"]
    answer = program.js("translator", """
        const invoke = window.__QUOLVA__.core.invoke;
        window.__typed = Promise.all(%s.map((text) => invoke('write_to_input', {text})));
        const started = performance.now();
        await invoke('get_translator_window_always_on_top');
        return performance.now() - started;""" % repr(pieces).replace("'", '"'))
    assert answer < 600, answer  # the GUI thread answered while the keys went out
    assert len(fixture_window.state()["text"]) < len(pieces[0])
    program.js("translator", "await window.__typed; return null;")
    assert fixture_window.state()["text"] == "".join(pieces)


def indicator_viewable(program):
    wid = role_window(program.desktop, program.proc.pid, "writing_indicator")
    return geometry(program.desktop, wid)["viewable"]


def test_the_end_of_a_run_takes_the_indicator_down_but_not_a_newer_ones(program):
    record(program, "translator", ["writing-indicator-finish"])
    program.invoke("translator", "show_writing_indicator", {"targetLanguage": "de"})
    assert wait_until(lambda: indicator_viewable(program))

    finished = time.monotonic()
    assert program.invoke("translator", "finish_writing") is None
    assert wait_until(lambda: not indicator_viewable(program), timeout=3, interval=0.02)
    took = time.monotonic() - finished
    assert 0.6 < took < 1.0 + 0.5, took  # it lingers 700 ms, then goes within the second
    assert program.invoke("translator", "get_writing_indicator_pending_lang") is None
    assert recorded(program, "translator") == [["writing-indicator-finish", None]]

    # A new run shows its indicator while the earlier run's end is still pending.
    program.invoke("translator", "show_writing_indicator", {"targetLanguage": "fr"})
    assert wait_until(lambda: indicator_viewable(program))
    program.invoke("translator", "finish_writing")
    time.sleep(0.2)
    program.invoke("translator", "show_writing_indicator", {"targetLanguage": "ja"})
    time.sleep(1.5)
    assert indicator_viewable(program)
    assert program.invoke("translator", "get_writing_indicator_pending_lang") == "ja"
