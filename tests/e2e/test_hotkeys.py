"""The five desktop-wide hotkeys of the settings as the translator page
registers them: real key presses from the X server run their commands, a
chord of modifiers alone is refused with a desktop notification on the
session bus, a chord that another X client holds is refused while the other
rows are taken, and a chord changed through a save of the settings is
released and the new one bound. One program serves the module: it starts
as at login (silently, and `runAtStartup`), its translator window hidden."""
import json

import pytest

from fetch_page import write_config
from support import key_grab
from support.notification_server import NotificationServer
from support.program import Program
from support.x11 import geometry, role_window, wait_until

CONTROL, ALT = key_grab.CONTROL, key_grab.MOD1

AT_START = {
    "hotkey": "ctrl+shift",
    "displayWindowHotkey": "ctrl+alt+F9",
    "ocrHotkey": "ctrl+alt+o",
    "quickTranslatorHotkey": "ctrl+alt+q",
    "writingHotkey": "ctrl+alt+w",
    "runAtStartup": True,
}


@pytest.fixture(scope="module")
def held_elsewhere(desktop):
    """The display-window chord, held by another X client before the program starts."""
    proc, state = key_grab.hold(desktop, "F9", CONTROL | ALT)
    assert state == "held"
    yield
    key_grab.release(proc)


@pytest.fixture(scope="module")
def notifications(desktop, tmp_path_factory):
    server = NotificationServer(desktop, tmp_path_factory.mktemp("notifications") / "log")
    yield server
    server.close()


@pytest.fixture(scope="module")
def program(desktop, held_elsewhere, notifications, module_collector, tmp_path_factory):
    home = tmp_path_factory.mktemp("hotkeys-home", numbered=True)
    write_config(home, AT_START)
    p = Program(desktop, home=home, args=["--silently"], endpoints={"analytics": module_collector.url}).start()
    p.wait_for_page("translator")
    yield p
    p.stop()


def viewable(program, label):
    return geometry(program.desktop, role_window(program.desktop, program.proc.pid, label))["viewable"]


def free_for_another_client(desktop, key):
    proc, state = key_grab.hold(desktop, key, CONTROL | ALT)
    key_grab.release(proc)
    return state == "held"


def save_and_register(program, changes):
    """Saves as the settings form does and registers the hotkeys with the settings from before the save;
    answers each row's failure text, or None."""
    return program.js("translator", """
        const s = window.__pageServices;
        const before = await s.getSettings();
        await s.saveSettings(%s);
        const rows = await s.registerAllHotkeys(before);
        return (await Promise.allSettled(rows)).map((r) => r.status === 'fulfilled' ? null : String(r.reason));
    """ % json.dumps(changes))


def test_a_chord_of_modifiers_alone_is_refused_with_a_desktop_notification(program, notifications):
    log = notifications.wait_for("Cannot bind hotkey")
    assert '"Cannot bind hotkey" "Hotkey must contain at least one normal key: ctrl+shift"' in log
    assert log.count("Notify") == 1


def test_a_chord_another_client_holds_is_refused_and_the_other_rows_are_taken(program, module_collector, desktop):
    refused = wait_until(lambda: [e for e in module_collector.events() if e.get("name") == "promise_rejected"])
    assert [e["properties"] for e in refused] == [
        {"message": 'the hotkey "ctrl+alt+F9" is already taken by another program'}]
    assert not free_for_another_client(desktop, "o") and not free_for_another_client(desktop, "w")
    desktop.xdotool("key", "ctrl+alt+q")
    assert wait_until(lambda: viewable(program, "quick_translator"))


def test_a_changed_hotkey_is_bound_after_the_save_and_the_old_one_let_go(program, desktop):
    taken = 'the hotkey "ctrl+alt+F9" is already taken by another program'
    assert save_and_register(program, {"hotkey": "ctrl+alt+h"}) == [None, taken, None, None, None]
    assert not viewable(program, "translator")
    desktop.xdotool("key", "ctrl+alt+h")
    assert wait_until(lambda: viewable(program, "translator"))
    program.invoke("translator", "hide_translator_window")
    assert wait_until(lambda: not viewable(program, "translator"))

    save_and_register(program, {"hotkey": "ctrl+alt+j"})
    desktop.xdotool("key", "ctrl+alt+h")
    assert not wait_until(lambda: viewable(program, "translator"), timeout=1.5)
    assert free_for_another_client(desktop, "h")
    desktop.xdotool("key", "ctrl+alt+j")
    assert wait_until(lambda: viewable(program, "translator"))
