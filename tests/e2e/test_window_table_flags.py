"""The window table as the X server and the window manager see it: size
hints, taskbar and workspace state, and the 32-bit visual of the transparent
windows."""
import re

from support.x11 import geometry, net_wm_state, role_window, wait_until, xprop

ALL_WORKSPACES = 4294967295

# label: (command bringing it up, its arguments, minimum, maximum, depth)
SHOWN = {
    "translator": (None, None, (540, 600), None, 32),
    "history": ("show_history_window", {}, (660, 600), None, 32),
    "action_manager": ("show_action_manager_window", {}, (660, 600), None, 32),
    "updater": ("show_updater_window", {}, (200, 200), None, 32),
    "inline_lookup": ("show_inline_lookup_window_command", {}, (180, 48), (500, 400), 24),
    "quick_translator": ("show_quick_translator_window_command", {}, (420, 220), (820, 620), 32),
    # Not resizable: held at its own size.
    "writing_indicator": ("show_writing_indicator", {"targetLanguage": "en"}, (220, 44), (220, 44), 32),
}


def size_hint(hints, kind):
    m = re.search(rf"program specified {kind} size: (\d+) by (\d+)", hints)
    return (int(m.group(1)), int(m.group(2))) if m else None


def test_every_shown_window_carries_its_table_flags(program, desktop):
    for label, (command, args, minimum, maximum, depth) in SHOWN.items():
        if command:
            program.invoke("translator", command, args)
        wid = role_window(desktop, program.proc.pid, label)
        assert wait_until(lambda: geometry(desktop, wid)["viewable"]), label
        hints = xprop(desktop, wid, "WM_NORMAL_HINTS")
        assert size_hint(hints, "minimum") == minimum, (label, hints)
        assert size_hint(hints, "maximum") == maximum, (label, hints)
        assert geometry(desktop, wid)["depth"] == depth, label
        assert "_NET_WM_STATE_SKIP_TASKBAR" in net_wm_state(desktop, wid), label
        assert f"_NET_WM_DESKTOP(CARDINAL) = {ALL_WORKSPACES}" in xprop(desktop, wid, "_NET_WM_DESKTOP"), label


def test_windows_open_at_their_table_size(program, desktop):
    sizes = {"translator": (620, 700), "history": (760, 720), "inline_lookup": (240, 60),
             "quick_translator": (560, 320), "writing_indicator": (220, 44)}
    for label, size in sizes.items():
        command, args = SHOWN[label][:2]
        if command:
            program.invoke("translator", command, args)
        wid = role_window(desktop, program.proc.pid, label)
        assert wait_until(lambda: geometry(desktop, wid)["viewable"]), label
        g = geometry(desktop, wid)
        assert (g["width"], g["height"]) == size, label


def test_the_hidden_thumb_and_dummy_windows(program, desktop):
    # Never shown, so the window manager has no state of theirs; their X windows exist.
    thumb = geometry(desktop, role_window(desktop, program.proc.pid, "thumb"))
    assert (thumb["width"], thumb["height"], thumb["depth"], thumb["viewable"]) == (20, 20, 24, False)
    dummy = geometry(desktop, role_window(desktop, program.proc.pid, "dummy"))
    assert (dummy["depth"], dummy["viewable"]) == (24, False)
