"""The tray menu as a tray host sees it over D-Bus: its entries, their
accelerators following the settings, Pin and Quit."""
import json
import time

from support import page_events
from support.program import IDENTIFIER
from support.tray_host import TrayMenu

LABELS = ["Check for Updates...", "Settings", "OCR", "Show", "Hide", "Pin", "---", "Quit"]


def started_with_tray(launch, tray_host, **kw):
    p = launch(**kw)
    menu = TrayMenu(tray_host, tray_host.wait_for_item())
    p.wait_for_page("translator")
    # The translator page announces its pin state as it mounts, which rebuilds the menu.
    menu.wait_quiet()
    return p, menu


def shortcut(menu, label):
    return menu.entry(label)["shortcut"]


def test_the_menu_has_its_entries_and_follows_the_saved_hotkeys(launch, tray_host):
    p, menu = started_with_tray(launch, tray_host)
    assert menu.labels() == LABELS
    assert shortcut(menu, "Settings") == [["Control", "comma"]]
    assert shortcut(menu, "OCR") is None and shortcut(menu, "Show") is None

    config = p.home / ".config" / IDENTIFIER / "config.json"
    config.write_text(json.dumps({"ocrHotkey": "Alt+O", "displayWindowHotkey": "CmdOrCtrl+Shift+S"}))
    p.js("translator", "await window.__QUOLVA__.event.emit('config-updated-event', null); return null")
    menu.wait_until(lambda entries: next(e for e in entries if e["label"] == "OCR")["shortcut"] is not None)
    assert shortcut(menu, "OCR") == [["Alt", "o"]]
    assert shortcut(menu, "Show") == [["Control", "Shift", "s"]]
    assert menu.labels() == LABELS

    # A text the syntax does not cover leaves its entry without an accelerator.
    config.write_text(json.dumps({"ocrHotkey": "hello", "displayWindowHotkey": "Alt+S"}))
    p.js("translator", "await window.__QUOLVA__.event.emit('config-updated-event', null); return null")
    menu.wait_until(lambda entries: next(e for e in entries if e["label"] == "Show")["shortcut"] == [["Alt", "s"]])
    assert shortcut(menu, "OCR") is None


def test_pin_turns_into_unpin_and_tells_the_pages(launch, tray_host):
    p, menu = started_with_tray(launch, tray_host)
    page_events.record(p, "translator", ["pinned-from-tray-event"])
    menu.click("Pin")
    menu.wait_until(lambda entries: [e["label"] for e in entries][5] == "Unpin")
    assert page_events.wait_for(p, "translator", lambda seen: seen) == [["pinned-from-tray-event", {"pinned": True}]]
    assert p.invoke("translator", "get_translator_window_always_on_top") is True
    menu.click("Unpin")
    menu.wait_until(lambda entries: [e["label"] for e in entries][5] == "Pin")
    assert page_events.wait_for(p, "translator", lambda seen: len(seen) == 2)[1] == [
        "pinned-from-tray-event", {"pinned": False}]
    assert p.invoke("translator", "get_translator_window_always_on_top") is False


def test_pinning_from_the_page_rebuilds_the_menu(launch, tray_host):
    p, menu = started_with_tray(launch, tray_host)
    pin = "await window.__QUOLVA__.event.emit('pinned-from-window-event', %s); return null"
    p.js("translator", pin % "{pinned: true, other: 'ignored'}")
    menu.wait_until(lambda entries: entries[5]["label"] == "Unpin")
    assert p.invoke("translator", "get_translator_window_always_on_top") is True
    # A payload without `pinned` changes nothing.
    p.js("translator", pin % "{other: 1}")
    p.wait_for_output("ignoring a pin event that does not decode", stream="stderr")
    assert menu.labels()[5] == "Unpin"
    p.js("translator", pin % "[false]")
    menu.wait_until(lambda entries: entries[5]["label"] == "Pin")


def test_show_hide_and_settings_bring_up_and_put_away_their_windows(launch, tray_host, desktop):
    p, menu = started_with_tray(launch, tray_host, args=["--silently"])
    menu.click("Show")
    p.wait_for_x_window("Quolva Translator")
    menu.click("Hide")
    p.wait_for_x_window("Quolva Translator", visible=False)
    deadline = time.time() + 10
    while desktop.xdotool("search", "--onlyvisible", "--name", "^Quolva Translator$", check=False) and \
            time.time() < deadline:
        time.sleep(0.05)
    assert desktop.xdotool("search", "--onlyvisible", "--name", "^Quolva Translator$", check=False) == ""
    menu.click("Settings")
    p.wait_for_x_window("Quolva Translator Settings")


def test_quit_ends_the_program_with_status_zero_after_the_exit_event(launch, tray_host, collector):
    p, menu = started_with_tray(launch, tray_host)
    collector.wait_for("app_started")
    menu.click("Quit")
    p.proc.wait(timeout=15)
    assert p.proc.returncode == 0
    assert "app_exited" in collector.names()
