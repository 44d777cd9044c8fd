"""Desktop text integration against another application: the main hotkey's
capture of the selected text through the clipboard, the key chords, the
clipboard service and typing a translation back into the remembered window.
The fixture window is the other application; xclip reads and writes the
CLIPBOARD as any other client would."""
import ctypes
import os
import signal
import struct
import subprocess
import time
import zlib

from pathlib import Path

import pytest

from fetch_page import write_config
from support.program import ScriptError
from support.x11 import wait_until

RECORD_EVENTS = """
    window.__desktop_events = [];
    for (const name of ['change-text', 'show'])
        await window.__QUOLVA__.event.listen(name, (e) => window.__desktop_events.push([name, e.payload]));
    return true;
"""


def xclip_out(desktop, target="UTF8_STRING"):
    r = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], env=desktop.env,
                       capture_output=True, timeout=20)
    return r.stdout if r.returncode == 0 else None


def xclip_in(desktop, data, target="UTF8_STRING"):
    """Gives the clipboard to xclip; returns once xclip serves it."""
    subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-i"], input=data, env=desktop.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20, check=True)
    deadline = time.time() + 5
    while time.time() < deadline and xclip_out(desktop, target) != data:
        time.sleep(0.02)


def leave_clipboard_without_owner(desktop):
    # xclip ends after serving its text once, and its selection goes with it.
    subprocess.run(["xclip", "-selection", "clipboard", "-loops", "1", "-i"], input=b"gone", env=desktop.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20, check=True)
    deadline = time.time() + 5
    while time.time() < deadline and xclip_out(desktop) != b"gone":
        time.sleep(0.02)
    deadline = time.time() + 5
    while time.time() < deadline and xclip_out(desktop, "TARGETS") is not None:
        time.sleep(0.02)
    assert xclip_out(desktop, "TARGETS") is None


def png(width, height, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class AutoRepeatOff:
    """Keys held down by a test must not repeat while the chord under test runs."""

    def __init__(self, desktop):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XAutoRepeatOff", "XAutoRepeatOn", "XCloseDisplay", "XSync"):
            getattr(self.x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else [])
        self.display = self.x11.XOpenDisplay(desktop.display.encode())

    def __enter__(self):
        self.x11.XAutoRepeatOff(self.display)
        self.x11.XSync(self.display, 0)
        return self

    def __exit__(self, *exc):
        self.x11.XAutoRepeatOn(self.display)
        self.x11.XCloseDisplay(self.display)


def run_hotkey_command(program):
    """Invokes the main hotkey's command from the translator page and answers the events it sent."""
    program.js("translator", RECORD_EVENTS)
    assert program.invoke("translator", "show_translator_window_with_selected_text_command") is None
    deadline = time.time() + 10
    while time.time() < deadline:
        events = program.js("translator", "return window.__desktop_events;")
        if ["show", ""] in events:
            time.sleep(0.3)  # anything sent after "show" would show up now
            return program.js("translator", "return window.__desktop_events;")
        time.sleep(0.05)
    raise AssertionError(f"no show event; stderr={program.stderr()!r}")


def window_geometry(desktop, window_id):
    out = desktop.xdotool("getwindowgeometry", "--shell", window_id)
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"])


EARLIER = {
    "text": lambda d: xclip_in(d, b"PREV"),
    "image": lambda d: xclip_in(d, png(2, 2, bytes(range(16))), "image/png"),
    "nothing": leave_clipboard_without_owner,
}


def clipboard_now(desktop, earlier):
    if earlier == "image":
        return xclip_out(desktop, "image/png")
    if earlier == "nothing":
        return xclip_out(desktop, "TARGETS")
    return xclip_out(desktop)


@pytest.mark.parametrize("earlier, text, selection, expected", [
    ("text", "  hello\r\n", (0, 9), [["change-text", "  hello\r\n"], ["show", ""]]),
    ("image", "two words", (0, 9), [["change-text", "two words"], ["show", ""]]),
    ("nothing", "two words", (4, 9), [["change-text", "words"], ["show", ""]]),
    ("text", "nothing selected", None, [["show", ""]]),
    ("text", " \t\u3000 ", (0, 4), [["show", ""]]),
])
def test_main_hotkey_sends_the_selection_and_gives_the_clipboard_back(program, fixture_window, desktop,
                                                                       earlier, text, selection, expected):
    fixture_window.set_text(text)
    if selection:
        fixture_window.select(*selection)
    fixture_window.focus()
    EARLIER[earlier](desktop)
    before = clipboard_now(desktop, earlier)
    desktop.xdotool("mousemove", "300", "250")

    assert run_hotkey_command(program) == expected

    assert "Error getting selected text natively" not in program.stderr()
    state = fixture_window.state()
    assert state["key_events"] == ["press Control_L", "press c", "release c", "release Control_L"]
    assert state["text"] == text
    if earlier == "text":
        time.sleep(3)  # no clipboard manager runs: the restored text must still be served
    assert clipboard_now(desktop, earlier) == before


def test_main_hotkey_shows_copied_bytes_that_are_not_utf8_with_replacements(program, fixture_window, desktop):
    fixture_window.set_text("anything")
    fixture_window.copy_serves(b"bad\xff\xfetext")
    fixture_window.focus()
    xclip_in(desktop, b"PREV")

    assert run_hotkey_command(program) == [["change-text", "bad\ufffd\ufffdtext"], ["show", ""]]

    assert program.alive(), program.stderr()
    assert xclip_out(desktop) == b"PREV"


@pytest.mark.parametrize("end, status, saves", [
    (signal.SIGKILL, -signal.SIGKILL, ["PREV"]),  # handed over after the capture
    (signal.SIGTERM, 0, ["PREV", "PREV"]),        # and again by the normal exit
])
def test_a_clipboard_manager_keeps_the_clipboard_the_capture_put_back(program, fixture_window, desktop,
                                                                      clipboard_manager, end, status, saves):
    fixture_window.set_text("word")
    fixture_window.select(0, 4)
    fixture_window.focus()
    xclip_in(desktop, b"PREV")

    assert run_hotkey_command(program) == [["change-text", "word"], ["show", ""]]
    assert clipboard_manager.saves() == ["PREV"]

    os.kill(program.proc.pid, end)
    program.proc.wait(timeout=10)
    assert program.proc.returncode == status
    assert clipboard_manager.saves() == saves
    deadline = time.time() + 5
    while time.time() < deadline and xclip_out(desktop) != b"PREV":
        time.sleep(0.05)
    assert xclip_out(desktop) == b"PREV"


def test_main_hotkey_brings_the_translator_to_the_pointer(program, fixture_window, desktop):
    fixture_window.set_text("word")
    fixture_window.select(0, 4)
    fixture_window.focus()
    translator = program.wait_for_x_window("Quolva Translator")
    desktop.xdotool("mousemove", "310", "260")

    run_hotkey_command(program)

    x, y = window_geometry(desktop, translator)
    assert abs(x - 310) <= 40 and abs(y - 260) <= 60, (x, y)
    deadline = time.time() + 5
    while time.time() < deadline and desktop.xdotool("getactivewindow", check=False) != translator:
        time.sleep(0.05)
    assert desktop.xdotool("getactivewindow") == translator


def test_capture_chord_releases_held_keys_first(program, fixture_window, desktop):
    fixture_window.set_text("")
    fixture_window.focus()
    xclip_in(desktop, b"PREV")
    held = ["Tab", "space", "Shift_L", "Control_L", "Alt_L"]
    with AutoRepeatOff(desktop):
        desktop.xdotool("keydown", *held)
        try:
            run_hotkey_command(program)
        finally:
            desktop.xdotool("keyup", *held)

    events = fixture_window.state()["key_events"]
    first_release = events.index("release Control_L")
    assert events[:first_release] == [f"press {k}" for k in held]
    assert events[first_release:first_release + 9] == [
        "release Control_L", "release Alt_L", "release Shift_L", "release space", "release Tab",
        "press Control_L", "press c", "release c", "release Control_L"]
    assert xclip_out(desktop) == b"PREV"


@pytest.mark.parametrize("chord, expected", [
    ("select_all", ["press Control_L", "press a", "release a", "release Control_L"]),
    ("copy", ["press Control_L", "press c", "release c", "release Control_L"]),
    ("right_arrow_click", ["press Right", "release Right"]),
])
def test_writing_chords_reach_the_other_application(program, fixture_window, chord, expected):
    fixture_window.set_text("some text")
    fixture_window.select(0, 4)
    fixture_window.focus()
    assert program.invoke("translator", "__test_key_chord", {"chord": chord}) is None
    state = fixture_window.state()
    assert state["key_events"] == expected
    if chord == "select_all":
        assert state["selection"] == [0, 9]
    if chord == "right_arrow_click":
        assert state["selection"] == [4, 4]


def test_select_all_releases_modifiers_held_from_the_hotkey(program, fixture_window, desktop):
    fixture_window.set_text("some text")
    fixture_window.focus()
    with AutoRepeatOff(desktop):
        desktop.xdotool("keydown", "Shift_L", "Alt_L")
        try:
            assert program.invoke("translator", "__test_key_chord", {"chord": "select_all"}) is None
        finally:
            desktop.xdotool("keyup", "Shift_L", "Alt_L")
    assert fixture_window.state()["key_events"] == [
        "press Shift_L", "press Alt_L", "release Alt_L", "release Shift_L",
        "press Control_L", "press a", "release a", "release Control_L"]
    assert fixture_window.state()["selection"] == [0, 9]


@pytest.mark.parametrize("cancel", [False, True])
def test_writing_capture_reads_the_selection_through_the_clipboard(program, fixture_window, desktop, cancel):
    fixture_window.set_text("keep this text")
    fixture_window.select(5, 9)
    fixture_window.focus()
    xclip_in(desktop, b"PREV")

    captured = program.invoke("translator", "__test_key_chord", {"chord": "capture", "cancelSelect": cancel})

    assert captured == "this"
    copy = ["press Control_L", "press c", "release c", "release Control_L"]
    assert fixture_window.state()["key_events"] == copy + (["press Right", "release Right"] if cancel else [])
    assert fixture_window.state()["selection"] == ([9, 9] if cancel else [5, 9])
    flag = "true" if cancel else "false"
    program.wait_for_output(
        f"get_selected_text_by_clipboard: Invoking copy shortcut to capture selected text (cancel_select={flag})\n")
    assert xclip_out(desktop) == b"PREV"


def test_large_texts_round_trip_through_the_clipboard_service(program, fixture_window, desktop):
    large = "".join(f"line {i} héllo 中文\n" for i in range(60000)).encode()
    assert len(large) > 1_000_000
    xclip_in(desktop, large)  # xclip hands this much over in INCR pieces
    fixture_window.set_text("word")
    fixture_window.select(0, 4)
    fixture_window.focus()

    assert run_hotkey_command(program) == [["change-text", "word"], ["show", ""]]

    assert xclip_out(desktop) == large  # and we hand it back in INCR pieces


def activate(desktop, window_id):
    desktop.xdotool("windowactivate", "--sync", window_id, check=False)
    deadline = time.time() + 5
    while time.time() < deadline and desktop.xdotool("getactivewindow", check=False) != window_id:
        time.sleep(0.05)


def test_insertion_types_into_the_remembered_window(program, fixture_window, desktop):
    fixture_window.set_text("")
    fixture_window.focus()
    assert program.invoke("translator", "remember_active_window_command") is True
    translator = program.wait_for_x_window("Quolva Translator")
    text = "héllo 中文 😀"

    for _ in range(20):
        activate(desktop, translator)
        assert program.invoke("translator", "remember_active_window_command") is True  # ours: memory kept
        assert program.invoke("translator", "insert_translation_into_previous_input", {"text": text}) is None

    deadline = time.time() + 5
    while time.time() < deadline and fixture_window.state()["text"] != text * 20:
        time.sleep(0.1)
    assert fixture_window.state()["text"] == text * 20


def test_insertion_keeps_the_line_breaks_of_a_translation(program, fixture_window):
    fixture_window.set_text("")
    fixture_window.focus()
    assert program.invoke("translator", "remember_active_window_command") is True
    text = "first line\nsecond line\n\nlast"
    assert program.invoke("translator", "insert_translation_into_previous_input", {"text": text}) is None
    deadline = time.time() + 5
    while time.time() < deadline and fixture_window.state()["text"] != text:
        time.sleep(0.1)
    assert fixture_window.state()["text"] == text


def test_insertion_without_a_remembered_window(launch, desktop, fixture_window):
    # Started as at login, the translator window is never shown, so it never
    # loses the focus to another window, which would remember that one.
    home = Path(desktop.tmp) / f"unremembered-{os.getpid()}-{time.monotonic_ns()}"
    write_config(home, {"runAtStartup": True})
    program = launch(home=home, args=["--silently"])
    program.wait_for_page("translator")
    fixture_window.set_text("")
    fixture_window.focus()
    with pytest.raises(ScriptError) as refused:
        program.invoke("translator", "insert_translation_into_previous_input", {"text": "x"})
    assert refused.value.text == "no previous window recorded" and not refused.value.error_object

    program.invoke("translator", "__test_set_previous_window", {"id": "12x"})
    with pytest.raises(ScriptError) as invalid:
        program.invoke("translator", "insert_translation_into_previous_input", {"text": "x"})
    assert invalid.value.text == "invalid window id 12x"
    assert fixture_window.state()["text"] == ""


def test_the_window_that_takes_the_focus_from_the_translator_gets_the_insertion(program, fixture_window):
    fixture_window.set_text("")
    program.js("translator", "await window.__QUOLVA__.window.getCurrent().setFocus(); return null")
    assert wait_until(lambda: program.js("translator", "return document.hasFocus()"))
    fixture_window.focus()
    program.js("translator", "await window.__QUOLVA__.window.getCurrent().setFocus(); return null")
    assert program.invoke("translator", "insert_translation_into_previous_input", {"text": "hi"}) is None
    assert fixture_window.state()["text"] == "hi"


def test_overlapping_copy_chords_do_not_interleave(program, fixture_window):
    fixture_window.set_text("some text")
    fixture_window.focus()
    program.js("translator", """
        const copy = () => window.__QUOLVA__.core.invoke('__test_key_chord', {chord: 'copy'});
        await Promise.all([copy(), copy(), copy()]);
        return true;""")
    chord = ["press Control_L", "press c", "release c", "release Control_L"]
    assert fixture_window.state()["key_events"] == chord * 3
