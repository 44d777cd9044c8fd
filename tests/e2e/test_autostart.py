"""Start at login: the entry the settings page's switch writes and removes."""
import os
import shlex

from support.program import EXECUTABLE, IDENTIFIER

AUTOSTART = "return await window.__QUOLVA__.autostart.%s()"


def test_enabling_writes_an_entry_that_starts_the_program_silently_and_disabling_removes_it(program):
    entry = program.home / ".config" / "autostart" / f"{IDENTIFIER}.desktop"
    assert program.js("translator", AUTOSTART % "isEnabled") is False
    assert program.js("translator", AUTOSTART % "enable") is None
    text = entry.read_text()
    assert text.startswith("[Desktop Entry]\nType=Application\n")
    exec_line = next(line[len("Exec="):] for line in text.splitlines() if line.startswith("Exec="))
    assert shlex.split(exec_line) == [os.path.realpath(EXECUTABLE), "--silently"]
    assert program.js("translator", AUTOSTART % "isEnabled") is True

    assert program.js("translator", AUTOSTART % "disable") is None
    assert not entry.exists()
    assert program.js("translator", AUTOSTART % "isEnabled") is False
