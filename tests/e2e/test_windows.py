"""Windows built from the window table, found again by label, and closing."""
import subprocess
import time

import pytest

from support.program import ScriptError


def wait_until(predicate, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def test_setup_builds_hidden_thumb_and_dummy_windows(program, desktop):
    assert program.js("dummy", "return document.title") == "Dummy"
    assert program.js("thumb", "return window.__QUOLVA__.window.label") == "thumb"
    dummy = desktop.xdotool("search", "--name", "^Dummy$", check=False).split()
    assert dummy, "the dummy window exists"
    visible = desktop.xdotool("search", "--onlyvisible", "--name", "^Dummy$", check=False)
    assert visible == ""


def close_with_the_window_manager(desktop, window_id):
    # The window manager asks the window to close (WM_DELETE_WINDOW), as its close button does.
    subprocess.run(["wmctrl", "-i", "-c", window_id], env=desktop.env, check=True)


def test_closing_the_translator_window_hides_it_and_keeps_its_page(program, desktop):
    win = program.wait_for_x_window("Quolva Translator")
    program.js("translator", "window.__keptState = 'still here'; return null")
    close_with_the_window_manager(desktop, win)
    assert wait_until(lambda: desktop.xdotool("search", "--onlyvisible", "--name", "^Quolva Translator$",
                                              check=False) == "")
    assert program.js("translator", "return window.__keptState") == "still here"
    assert program.alive()


def test_closing_another_window_destroys_it_and_the_next_demand_builds_it_again(program, desktop):
    program.invoke("translator", "show_updater_window")
    win = program.wait_for_x_window("Quolva Translator Updater")
    program.wait_for_page("updater")
    program.js("updater", "window.__mark = 1; return null")
    close_with_the_window_manager(desktop, win)

    def gone():
        try:
            program.js("updater", "return 1", timeout=2)
            return False
        except ScriptError as e:
            return "no window labelled updater" in str(e)
    assert wait_until(gone)
    program.invoke("translator", "show_updater_window")
    program.wait_for_page("updater")
    assert program.js("updater", "return window.__mark === undefined") is True
