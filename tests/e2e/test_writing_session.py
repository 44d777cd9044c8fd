"""The writing assistant's native half against another application: the run
takes the focused input's selection or whole content and hands it to the page
as "writing-text", the pieces typed back replace it (line feeds as the
configured chord), a second writing hotkey during a run does nothing, and the
end of a run takes the writing indicator down without touching a newer one.
The fixture window is the other application and reports every key it got."""
import time

import pytest

from fetch_page import write_config
from support.page_events import record, recorded, wait_for
from support.x11 import geometry, role_window, wait_until

SELECT_ALL = ["press Control_L", "press a", "release a", "release Control_L"]
COPY = ["press Control_L", "press c", "release c", "release Control_L"]
RIGHT = ["press Right", "release Right"]
SHIFT_ENTER = ["press Shift_L", "press Return", "release Return", "release Shift_L"]


def settings(program, config):
    write_config(program.home, config)
    program.invoke("translator", "clear_config_cache")


def contains(events, run):
    return any(events[i:i + len(run)] == run for i in range(len(events) - len(run) + 1))


def writing_texts(program):
    return [payload for name, payload in recorded(program, "translator") if name == "writing-text"]


def start_run(program, fixture_window):
    """writing_command from the translator page; answers the fixture's key events it caused."""
    before = len(fixture_window.state()["key_events"])
    assert program.invoke("translator", "writing_command") is None
    return fixture_window.state()["key_events"][before:]


def key_events_of(fixture_window, action):
    before = len(fixture_window.state()["key_events"])
    action()
    return fixture_window.state()["key_events"][before:]


def test_the_whole_content_is_handed_over_and_replaced(program, fixture_window):
    settings(program, {"writingNewlineHotkey": "shift+enter"})
    record(program, "translator", ["writing-text"])
    fixture_window.set_text("line1\r\nline2\r\n")
    fixture_window.focus()

    keys = start_run(program, fixture_window)

    assert wait_for(program, "translator", lambda seen: seen) == [["writing-text", "line1\nline2"]]
    assert keys == COPY + SELECT_ALL + COPY + RIGHT
    state = fixture_window.state()
    assert state["text"] == "line1\r\nline2\r\n"
    assert state["selection"][0] == state["selection"][1]  # left unselected

    typed = key_events_of(fixture_window, lambda: program.invoke("translator", "write_to_input", {"text": "A\nB"}))

    assert fixture_window.state()["text"] == "A\nB"
    assert typed[:4] == SELECT_ALL
    assert contains(typed, SHIFT_ENTER)
    assert program.invoke("translator", "finish_writing") is None


def test_with_a_selection_only_the_selection_is_replaced(program, fixture_window):
    record(program, "translator", ["writing-text"])
    fixture_window.set_text("keep  this\r\n text")
    fixture_window.select(5, 12)
    fixture_window.focus()

    keys = start_run(program, fixture_window)

    assert wait_for(program, "translator", lambda seen: seen) == [["writing-text", " this\r\n"]]
    assert keys == COPY
    typed = key_events_of(fixture_window, lambda: program.invoke("translator", "write_to_input", {"text": "that"}))
    assert "press Control_L" not in typed  # no select-all first
    program.invoke("translator", "write_to_input", {"text": "!"})  # later pieces go to the caret
    assert fixture_window.state()["text"] == "keep that! text"
    program.invoke("translator", "finish_writing")


def test_a_second_press_during_a_run_sends_no_key(program, fixture_window, collector):
    record(program, "translator", ["writing-text"])
    fixture_window.set_text("some words")
    fixture_window.focus()
    start_run(program, fixture_window)
    wait_for(program, "translator", lambda seen: seen)
    assert collector.wait_for("writing")["properties"] == {}

    started = time.monotonic()
    assert start_run(program, fixture_window) == []
    assert time.monotonic() - started < 1.0  # no capture waited for
    assert program.stdout().count("Invoking copy shortcut") == 2
    assert writing_texts(program) == ["some words"]

    program.invoke("translator", "finish_writing")
    assert start_run(program, fixture_window) == COPY + SELECT_ALL + COPY + RIGHT
    assert wait_for(program, "translator", lambda seen: len(seen) == 2)[1] == ["writing-text", "some words"]
    assert wait_until(lambda: collector.names().count("writing") == 2)  # once per run, not per press
    time.sleep(1)
    assert collector.names().count("writing") == 2


def test_a_text_no_page_listens_for_ends_the_run(program, fixture_window):
    fixture_window.set_text("nobody hears this")
    fixture_window.focus()
    assert start_run(program, fixture_window) == COPY + SELECT_ALL + COPY + RIGHT
    # Nothing was handed over, so nothing would ever finish the run: it is over already.
    assert start_run(program, fixture_window) == COPY + SELECT_ALL + COPY + RIGHT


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
