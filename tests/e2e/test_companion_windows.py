"""The companion windows as their commands bring them up and down: the
events their pages wait for, the writing indicator's pending language, and
the centred history and action manager windows."""
import pytest

from support.program import ScriptError
from support.x11 import frame_extents, geometry, net_wm_state, role_window, wait_until

ABOVE = "_NET_WM_STATE_ABOVE"


def hear(program, *events):
    """The translator page records the payloads of these events from now on."""
    program.js("translator", """
        window.__heard = window.__heard || {};
        for (const name of %s) {
            window.__heard[name] = [];
            await window.__QUOLVA__.event.listen(name, (r) => window.__heard[name].push(r.payload));
        }
        return null""" % list(events))


def heard(program, event):
    return program.js("translator", "return window.__heard[%r]" % event)


def shown(program, label):
    wid = role_window(program.desktop, program.proc.pid, label)
    return wid if wait_until(lambda: geometry(program.desktop, wid)["viewable"]) else None


def hidden(program, label):
    wid = role_window(program.desktop, program.proc.pid, label)
    return wait_until(lambda: not geometry(program.desktop, wid)["viewable"])


def test_the_writing_indicator_announces_its_language_and_keeps_it_pending(program, desktop):
    hear(program, "writing-indicator-start")
    assert program.invoke("translator", "get_writing_indicator_pending_lang") is None
    program.invoke("translator", "show_writing_indicator", {"targetLanguage": "zh-Hans"})
    assert program.invoke("translator", "get_writing_indicator_pending_lang") == "zh-Hans"
    wid = shown(program, "writing_indicator")
    assert wid and ABOVE in net_wm_state(desktop, wid)
    assert wait_until(lambda: heard(program, "writing-indicator-start") == [{"targetLanguage": "zh-Hans"}])

    program.invoke("translator", "hide_writing_indicator")
    assert program.invoke("translator", "get_writing_indicator_pending_lang") is None
    assert hidden(program, "writing_indicator")


def test_the_writing_indicator_page_finds_the_language_it_missed(program):
    # The first start builds the window, so its page loads after the event.
    program.invoke("translator", "show_writing_indicator", {"targetLanguage": "de"})
    program.wait_for_page("writing_indicator")
    assert program.invoke("writing_indicator", "get_writing_indicator_pending_lang") == "de"


def test_the_quick_translator_comes_up_on_top_and_goes_down(program, desktop):
    hear(program, "quick-translator-shown")
    program.invoke("translator", "show_quick_translator_window_command")
    wid = shown(program, "quick_translator")
    assert wid and ABOVE in net_wm_state(desktop, wid)
    assert wait_until(lambda: heard(program, "quick-translator-shown") == [None])

    program.invoke("translator", "hide_quick_translator_window")
    assert hidden(program, "quick_translator")
    assert ABOVE not in net_wm_state(desktop, wid)


def test_the_inline_lookup_comes_up_and_goes_down(program):
    program.invoke("translator", "show_inline_lookup_window_command")
    assert shown(program, "inline_lookup")
    program.invoke("translator", "hide_inline_lookup_window")
    assert hidden(program, "inline_lookup")


def test_hiding_popups_that_were_never_built_does_nothing(program):
    for command in ("hide_inline_lookup_window", "hide_quick_translator_window", "hide_writing_indicator"):
        assert program.invoke("translator", command) is None
    for label in ("inline_lookup", "quick_translator", "writing_indicator"):
        with pytest.raises(ScriptError, match=f"no window labelled {label}"):
            program.js(label, "return 1", timeout=2)


def test_history_and_action_manager_open_centred_on_the_monitor(program, desktop):
    for command, label in (("show_history_window", "history"), ("show_action_manager_window", "action_manager")):
        program.invoke("translator", command)
        wid = shown(program, label)
        assert wid, label
        g = geometry(desktop, wid)
        left, right, top, bottom = frame_extents(desktop, wid)
        centre_x = g["x"] - left + (g["width"] + left + right) / 2
        centre_y = g["y"] - top + (g["height"] + top + bottom) / 2
        # The monitor is 1280 x 1024; the frame is at most a few pixels off centre.
        assert abs(centre_x - 640) <= 30 and abs(centre_y - 512) <= 30, (label, g)
