"""The translator window under a window manager: shown from outside it stays
above the other application for a moment, a pin keeps it there, closing it
only hides it, and the taskbar setting is honoured."""
import json
import subprocess
import time

from support.x11 import geometry, net_wm_state, role_window, stacking, wait_until

ABOVE = "_NET_WM_STATE_ABOVE"


def translator_window(program):
    return role_window(program.desktop, program.proc.pid, "translator")


def sleep_until(moment):
    time.sleep(max(0.0, moment - time.monotonic()))


def show_from_outside(program, fixture_window):
    """The other application is in front; a page of another window asks for the translator."""
    fixture_window.focus()
    program.wait_for_page("thumb")
    started = time.monotonic()
    program.invoke("thumb", "show_translator_window_command")
    return started


def pin_from_the_page(program):
    program.js("translator", """
        await window.__QUOLVA__.window.getCurrent().setAlwaysOnTop(true);
        await window.__QUOLVA__.event.emit('pinned-from-window-event', {pinned: true});
        return null""")
    assert wait_until(lambda: program.invoke("translator", "get_translator_window_always_on_top") is True)


def test_a_show_from_outside_keeps_the_translator_above_for_a_moment(program, desktop, fixture_window):
    wid = translator_window(program)
    started = show_from_outside(program, fixture_window)

    sleep_until(started + 0.5)
    assert ABOVE in net_wm_state(desktop, wid)
    order = stacking(desktop)
    assert order.index(wid) > order.index(int(fixture_window.window_id))
    assert time.monotonic() - started < 1.4, "the check came too late to see the moment"

    sleep_until(started + 2.5)
    assert ABOVE not in net_wm_state(desktop, wid)
    assert geometry(desktop, wid)["viewable"]


def test_a_pinned_translator_stays_above(program, desktop, fixture_window):
    wid = translator_window(program)
    pin_from_the_page(program)
    started = show_from_outside(program, fixture_window)
    sleep_until(started + 2.5)
    assert ABOVE in net_wm_state(desktop, wid)


def test_a_pin_during_the_moment_is_respected(program, desktop, fixture_window):
    wid = translator_window(program)
    started = show_from_outside(program, fixture_window)
    pin_from_the_page(program)
    assert time.monotonic() - started < 1.4
    sleep_until(started + 2.5)
    assert ABOVE in net_wm_state(desktop, wid)


def test_closing_hides_and_the_next_show_maps_the_same_window(program, desktop, fixture_window):
    wid = translator_window(program)
    program.js("translator", "window.__keptState = 'still here'; return null")
    subprocess.run(["wmctrl", "-i", "-c", str(wid)], env=desktop.env, check=True)
    assert wait_until(lambda: not geometry(desktop, wid)["viewable"])

    show_from_outside(program, fixture_window)
    assert wait_until(lambda: geometry(desktop, wid)["viewable"])
    assert translator_window(program) == wid
    assert program.js("translator", "return window.__keptState") == "still here"


def test_hide_translator_window_hides_it(program, desktop):
    wid = translator_window(program)
    assert wait_until(lambda: geometry(desktop, wid)["viewable"])
    program.invoke("translator", "hide_translator_window")
    assert wait_until(lambda: not geometry(desktop, wid)["viewable"])


def with_config(tmp_path, content):
    home = tmp_path / "home"
    config_dir = home / ".config" / "com.quolva.translator"
    config_dir.mkdir(parents=True)
    (config_dir / "config.json").write_bytes(content)
    return home


def test_the_translator_has_a_taskbar_entry_only_when_the_dock_icon_is_not_hidden(launch, desktop, tmp_path):
    shown = launch(home=with_config(tmp_path, json.dumps({"hideTheIconInTheDock": False}).encode()))
    shown.wait_for_page("translator")
    wid = translator_window(shown)
    assert wait_until(lambda: geometry(desktop, wid)["viewable"])
    assert "_NET_WM_STATE_SKIP_TASKBAR" not in net_wm_state(desktop, wid)


def test_an_unreadable_configuration_does_not_stop_the_program(launch, desktop, tmp_path):
    # Bytes that are not UTF-8 make the file unreadable; the store leaves such a file alone.
    p = launch(home=with_config(tmp_path, b'{"hotkey": "\xff\xfe"}'))
    p.wait_for_page("translator")
    wid = translator_window(p)
    assert wait_until(lambda: geometry(desktop, wid)["viewable"])
    assert "_NET_WM_STATE_SKIP_TASKBAR" in net_wm_state(desktop, wid)
    p.wait_for_output("Error getting config: Failed to read config file", stream="stderr")
    assert p.alive()


def focus_translator(program):
    program.js("translator", "await window.__QUOLVA__.window.getCurrent().setFocus(); return null")
    assert wait_until(lambda: program.js("translator", "return document.hasFocus()"))


def pin_from_the_tray(program, pinned):
    program.js("translator", "await window.__QUOLVA__.event.emit('pinned-from-tray-event', {pinned: %s}); return null"
               % json.dumps(pinned))


def test_with_auto_hide_losing_the_focus_hides_the_window_unless_it_is_pinned(launch, desktop, tmp_path,
                                                                              fixture_window):
    p = launch(home=with_config(tmp_path, json.dumps({"autoHideWindowWhenOutOfFocus": True}).encode()))
    p.wait_for_page("translator")
    wid = translator_window(p)
    pin_from_the_tray(p, True)
    focus_translator(p)
    fixture_window.focus()
    time.sleep(0.5)
    assert geometry(desktop, wid)["viewable"]

    pin_from_the_tray(p, False)
    focus_translator(p)
    fixture_window.focus()
    assert wait_until(lambda: not geometry(desktop, wid)["viewable"], timeout=1.5)
