"""A page takes desktop-wide hotkeys through the global-shortcut plug-in: real
key presses from the X server reach its handler, also with NumLock on; a
released chord is free for another X client again; a chord that another
client holds is refused with a readable text while the page's other chords
stay taken."""
import time

import pytest

from support import key_grab
from support.program import ScriptError
from support.x11 import wait_until

CONTROL, SHIFT = key_grab.CONTROL, key_grab.SHIFT



def register(program, chord):
    answer = program.js("translator", """
        window.__presses = window.__presses || [];
        try {
          await window.__QUOLVA__.globalShortcut.register("%s", (e) => window.__presses.push(e));
          return {ok: true};
        } catch (e) { return {err: String(e)}; }""" % chord)
    if "err" in answer:
        raise ScriptError(answer["err"], False)


def presses(program):
    return program.js("translator", "return window.__presses || []")


def is_registered(program, chord):
    return program.js("translator", "return await window.__QUOLVA__.globalShortcut.isRegistered(%r)" % chord)


@pytest.fixture
def page(program):
    program.wait_for_page("translator")
    return program


def test_a_registered_chord_reaches_the_page_on_each_press_also_with_num_lock(page, desktop):
    register(page, "ctrl+alt+k")
    assert is_registered(page, "Control+Alt+K")
    desktop.xdotool("key", "ctrl+alt+k")
    assert wait_until(lambda: len(presses(page)) == 1, timeout=5), presses(page)
    assert presses(page)[0]["shortcut"] == "ctrl+alt+k" and presses(page)[0]["state"] == "Pressed"
    desktop.xdotool("key", "Num_Lock")
    try:
        desktop.xdotool("key", "ctrl+alt+k")
        assert wait_until(lambda: len(presses(page)) == 2, timeout=5), presses(page)
    finally:
        desktop.xdotool("key", "Num_Lock")
    # A chord held down: the server's autorepeat is no new press.
    desktop.xdotool("keydown", "ctrl+alt+k")
    time.sleep(1.0)
    desktop.xdotool("keyup", "ctrl+alt+k")
    assert wait_until(lambda: len(presses(page)) == 3, timeout=5)
    time.sleep(0.3)
    assert len(presses(page)) == 3, presses(page)


def test_an_unregistered_chord_is_free_for_another_client(page, desktop):
    register(page, "ctrl+shift+comma")
    proc, state = key_grab.hold(desktop, "comma", CONTROL | SHIFT)
    key_grab.release(proc)
    assert state == "refused"
    page.js("translator", "await window.__QUOLVA__.globalShortcut.unregister('ctrl+shift+comma'); return null")
    assert not is_registered(page, "ctrl+shift+comma")
    proc, state = key_grab.hold(desktop, "comma", CONTROL | SHIFT)
    key_grab.release(proc)
    assert state == "held"


def test_a_chord_another_client_holds_is_refused_and_the_others_stay(page, desktop):
    proc, state = key_grab.hold(desktop, "F7", CONTROL)
    try:
        assert state == "held"
        register(page, "alt+F8")
        with pytest.raises(ScriptError, match='the hotkey "ctrl\\+f7" is already taken by another program'):
            register(page, "ctrl+f7")
        assert not is_registered(page, "ctrl+f7")
        with pytest.raises(ScriptError, match='the hotkey "ctrl\\+shift" is not a chord of modifiers and one key'):
            register(page, "ctrl+shift")
        desktop.xdotool("key", "alt+F8")
        assert wait_until(lambda: [p["shortcut"] for p in presses(page)] == ["alt+F8"], timeout=5), presses(page)
    finally:
        key_grab.release(proc)


def test_a_page_that_reloads_lets_its_chords_go(page, desktop):
    register(page, "ctrl+alt+u")
    page.js("translator", "window.__before_reload = true; setTimeout(() => location.reload(), 50); return null;")

    def reloaded():
        try:
            return page.js("translator", "return !window.__before_reload && !!window.__QUOLVA__", timeout=5)
        except ScriptError:
            return False
    assert wait_until(reloaded, timeout=30)
    proc, state = key_grab.hold(desktop, "u", CONTROL | key_grab.MOD1)
    key_grab.release(proc)
    assert state == "held"
    # The new document takes the chord afresh and hears its presses.
    register(page, "ctrl+alt+u")
    desktop.xdotool("key", "ctrl+alt+u")
    assert wait_until(lambda: len(presses(page)) == 1, timeout=5), presses(page)
