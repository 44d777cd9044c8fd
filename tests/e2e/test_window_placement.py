"""Where the translator and companion windows open, on a 1920 x 1080 monitor
without a window manager (so windows land exactly where they are placed),
read back with xwininfo, at scale 1 and at GDK_SCALE=2."""
import json

import pytest

from support.x11 import geometry, role_window, wait_until


@pytest.fixture(params=[1, 2], ids=["scale-1", "scale-2"])
def bare_program(request, launch_bare):
    env = {"GDK_SCALE": str(request.param)}
    p = launch_bare(args=["--silently"], env=env)
    p.wait_for_page("translator")
    p.scale = request.param
    return p


def point_at(program, x, y):
    program.desktop.xdotool("mousemove", str(x), str(y))


def settles_at(program, label, position):
    """The window of `label` is mapped at `position` (physical pixels) within a few seconds."""
    wid = role_window(program.desktop, program.proc.pid, label)

    def there():
        g = geometry(program.desktop, wid)
        return g if g["viewable"] and (g["x"], g["y"]) == position else None
    found = wait_until(there, timeout=5)
    assert found, f"{label} is at {geometry(program.desktop, wid)}, not at {position}"
    return found


# (command, arguments, pointer, {scale: expected physical position}); every
# expected value follows from the monitor, the pointer and the window's
# physical size at that scale.
CASES = {
    "translator": [
        # 620 x 700 at scale 1, 1240 x 1400 at scale 2: kept inside the right and bottom edges.
        ("show_translator_window_with_selected_text_command", {}, (1910, 100), {1: (1300, 100), 2: (680, -320)}),
        ("show_translator_window_with_selected_text_command", {}, (500, 100), {1: (500, 100), 2: (500, -320)}),
    ],
    "inline_lookup": [
        # 240 x 60, or 480 x 120: 8 px below the pointer, above it past five sixths of the height.
        ("show_inline_lookup_window_command", {}, (100, 100), {1: (100, 108), 2: (100, 108)}),
        ("show_inline_lookup_window_command", {}, (1900, 100), {1: (1680, 108), 2: (1440, 108)}),
        ("show_inline_lookup_window_command", {}, (100, 880), {1: (100, 812), 2: (100, 752)}),
    ],
    "quick_translator": [
        # 560 x 320 with a margin of 96, or 1120 x 640 with 192: bottom centre.
        ("show_quick_translator_window_command", {}, (300, 300), {1: (680, 664), 2: (400, 248)}),
    ],
    "writing_indicator": [
        # 220 x 44, or 440 x 88: centred 8 logical pixels below the pointer, inside the monitor.
        # At scale 2 the window moves in steps of 2 physical pixels: 281 lands on 280.
        ("show_writing_indicator", {"targetLanguage": "de"}, (500, 300), {1: (391, 309), 2: (280, 318)}),
        ("show_writing_indicator", {"targetLanguage": "de"}, (501, 300), {1: (392, 309), 2: (282, 318)}),
        ("show_writing_indicator", {"targetLanguage": "de"}, (1900, 1070), {1: (1700, 1036), 2: (1480, 992)}),
    ],
}


@pytest.mark.parametrize("label", list(CASES))
def test_windows_open_where_their_placement_puts_them(bare_program, label):
    for command, args, pointer, expected in CASES[label]:
        point_at(bare_program, *pointer)
        bare_program.invoke("translator", command, args)
        settles_at(bare_program, label, expected[bare_program.scale])


def test_placement_uses_the_window_size_at_its_scale(bare_program):
    s = bare_program.scale
    point_at(bare_program, 100, 100)
    bare_program.invoke("translator", "show_inline_lookup_window_command")
    g = settles_at(bare_program, "inline_lookup", (100, 108))
    assert (g["width"], g["height"]) == (240 * s, 60 * s)


def test_restore_previous_position_leaves_the_translator_where_it_was(launch_bare, tmp_path):
    home = tmp_path / "home"
    config_dir = home / ".config" / "com.quolva.translator"
    config_dir.mkdir(parents=True)
    (config_dir / "config.json").write_text(json.dumps({"restorePreviousPosition": True}))
    p = launch_bare(home=home)
    p.wait_for_page("translator")
    wid = role_window(p.desktop, p.proc.pid, "translator")
    p.desktop.xdotool("windowmove", str(wid), "200", "150")
    wait_until(lambda: (geometry(p.desktop, wid)["x"], geometry(p.desktop, wid)["y"]) == (200, 150), timeout=5)
    point_at(p, 1500, 900)
    p.invoke("translator", "show_translator_window_with_selected_text_command")
    g = geometry(p.desktop, wid)
    assert g["viewable"] and (g["x"], g["y"]) == (200, 150)
