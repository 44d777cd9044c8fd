"""The quick translator as a user meets it on this desktop: its hotkey,
pressed over the GTK fixture window, brings up the panel, which reads no text
through the accessibility interface and so says it cannot read the foreground
application, without asking the service anything; a second press replaces the
panel with a fresh one, and Escape, once the panel has the keyboard, hides the
window. One program serves the module."""
import pytest

from fetch_page import openai_at, write_config
from support.x11 import geometry, role_window, wait_until

HOTKEY = "ctrl+alt+q"
PATH = "/v1/chat/completions"
EMPTY_CONTEXT = "Unable to read text from the foreground app."

PANEL = """
    const panel = document.querySelector('[data-quick-panel]');
    return panel && {message: panel.querySelector('[data-quick-message]')?.textContent ?? null,
                     detecting: !!panel.querySelector('[data-quick-detecting]'),
                     marked: panel.dataset.marked === 'yes'};"""


@pytest.fixture(scope="module")
def program(module_launch, module_sse_server, tmp_path_factory):
    home = tmp_path_factory.mktemp("quick-translator-home")
    write_config(home, {**openai_at(module_sse_server, PATH), "quickTranslatorHotkey": HOTKEY})
    p = module_launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    p.wait_for_hotkey(HOTKEY)
    return p


def panel(program):
    return program.js("quick_translator", PANEL)


def viewable(program):
    wid = role_window(program.desktop, program.proc.pid, "quick_translator")
    return geometry(program.desktop, wid)["viewable"]


def settled(program):
    found = wait_until(lambda: (lambda s: s if s and s["message"] else None)(panel(program)), timeout=15)
    assert found, panel(program)
    return found


def test_the_panel_says_it_cannot_read_the_foreground_app_and_asks_nothing(program, module_sse_server,
                                                                          fixture_window):
    fixture_window.focus()
    program.desktop.xdotool("key", HOTKEY)
    assert wait_until(lambda: viewable(program))
    program.wait_for_page("quick_translator")
    assert settled(program) == {"message": EMPTY_CONTEXT, "detecting": False, "marked": False}
    assert module_sse_server.requests_to(PATH) == []


def test_a_second_press_replaces_the_panel_with_a_fresh_one(program, module_sse_server):
    settled(program)
    program.js("quick_translator", "document.querySelector('[data-quick-panel]').dataset.marked = 'yes'; return null;")
    program.desktop.xdotool("key", HOTKEY)
    assert wait_until(lambda: (lambda s: s and not s["marked"])(panel(program))), panel(program)
    assert settled(program)["message"] == EMPTY_CONTEXT
    assert module_sse_server.requests_to(PATH) == []


def test_escape_in_the_panel_hides_the_window_and_the_next_show_brings_a_fresh_panel(program):
    if not viewable(program):
        program.desktop.xdotool("key", HOTKEY)
        assert wait_until(lambda: viewable(program))
    settled(program)
    program.js("quick_translator", "document.querySelector('[data-quick-panel]').dataset.marked = 'yes'; return null;")
    wid = role_window(program.desktop, program.proc.pid, "quick_translator")
    g = geometry(program.desktop, wid)
    # The window comes up without the focus: a click into the panel gives it the keyboard.
    program.desktop.xdotool("mousemove", "--sync", str(g["x"] + g["width"] // 2), str(g["y"] + g["height"] - 8))
    program.desktop.xdotool("click", "1")
    program.desktop.xdotool("key", "Escape")
    assert wait_until(lambda: not viewable(program)), "Escape did not hide the quick translator"

    program.desktop.xdotool("key", HOTKEY)
    assert wait_until(lambda: viewable(program))
    assert wait_until(lambda: (lambda s: s and not s["marked"])(panel(program))), panel(program)
    assert settled(program)["message"] == EMPTY_CONTEXT
