"""A page drives and reads its own window through the window plug-in; what it
gets agrees with xwininfo and the scale factor, and it hears its window move,
resize and change focus."""
import re
import time

import pytest

from support.program import ScriptError
from support.x11 import frame_extents, geometry, net_wm_state, role_window, wait_until, xprop

PRELUDE = "const W = window.__QUOLVA__.window; const w = W.getCurrent();\n"


def page(program, label, body):
    return program.js(label, PRELUDE + body)


def updater(program):
    program.invoke("translator", "show_updater_window")
    program.wait_for_page("updater")
    wid = role_window(program.desktop, program.proc.pid, "updater")
    assert wait_until(lambda: geometry(program.desktop, wid)["viewable"])
    return wid


def lands(program, wid, x, y, width, height):
    want = (x, y, width, height)
    got = wait_until(lambda: (lambda g: (g["x"], g["y"], g["width"], g["height"]) == want and g)(
        geometry(program.desktop, wid)), timeout=5)
    assert got, f"window is at {geometry(program.desktop, wid)}, not {want}"


READ_BACK = """
    const scale = await w.scaleFactor();
    const outer = await w.outerPosition(), inner = await w.innerPosition();
    const outerSize = await w.outerSize(), innerSize = await w.innerSize();
    return {scale, outer, inner, outerSize, innerSize,
            logicalPosition: inner.toLogical(scale), logicalSize: innerSize.toLogical(scale)};"""


def pos(p):
    return (p["x"], p["y"])


def size(s):
    return (s["width"], s["height"])


@pytest.fixture(params=[1, 2], ids=["scale-1", "scale-2"])
def bare_program(request, launch_bare):
    p = launch_bare(env={"GDK_SCALE": str(request.param)})
    p.wait_for_page("translator")
    p.scale = request.param
    return p


def test_a_page_places_its_window_in_logical_or_physical_pixels(bare_program):
    s = bare_program.scale
    wid = updater(bare_program)

    page(bare_program, "updater", """
        await w.setPosition(new W.LogicalPosition(100, 120));
        await w.setSize(new W.LogicalSize(450, 350));
        return null""")
    lands(bare_program, wid, 100 * s, 120 * s, 450 * s, 350 * s)
    # The window takes a new size when the X server has configured it: read afterwards.
    read = page(bare_program, "updater", READ_BACK)
    g = geometry(bare_program.desktop, wid)
    assert read["scale"] == s
    # Without a window manager the outer and inner rectangles are the same.
    assert pos(read["outer"]) == pos(read["inner"]) == (g["x"], g["y"])
    assert size(read["outerSize"]) == size(read["innerSize"]) == (g["width"], g["height"])
    assert pos(read["logicalPosition"]) == (100, 120)
    assert size(read["logicalSize"]) == (450, 350)

    page(bare_program, "updater", """
        await w.setPosition(new W.PhysicalPosition(300, 200));
        await w.setSize(new W.PhysicalSize(900, 700));
        return null""")
    lands(bare_program, wid, 300, 200, 900, 700)
    read = page(bare_program, "updater", READ_BACK)
    assert pos(read["inner"]) == (300, 200) and size(read["innerSize"]) == (900, 700)
    assert pos(read["logicalPosition"]) == (300 / s, 200 / s)
    assert size(read["logicalSize"]) == (900 / s, 700 / s)


def test_a_page_hears_its_own_window_move_and_resize(bare_program):
    wid = updater(bare_program)
    listen = """
        window.__moves = []; window.__sizes = [];
        await w.onMoved((r) => window.__moves.push(r.payload));
        await w.onResized((r) => window.__sizes.push(r.payload));
        return null"""
    page(bare_program, "updater", listen)
    page(bare_program, "translator", listen)
    bare_program.desktop.xdotool("windowmove", str(wid), "400", "300")
    bare_program.desktop.xdotool("windowsize", str(wid), "1000", "800")

    def last(kind):
        heard = page(bare_program, "updater", f"return window.__{kind}")
        return heard[-1] if heard else None
    assert wait_until(lambda: last("moves") == {"type": "Physical", "x": 400, "y": 300})
    assert wait_until(lambda: last("sizes") == {"type": "Physical", "width": 1000, "height": 800})
    assert page(bare_program, "translator", "return [window.__moves, window.__sizes]") == [[], []]


def test_a_page_reads_the_pointer_and_the_monitors(bare_program):
    s = bare_program.scale
    bare_program.desktop.xdotool("mousemove", "333", "222")
    read = page(bare_program, "translator", """
        return {pointer: await W.cursorPosition(), all: await w.availableMonitors(),
                current: await w.currentMonitor()};""")
    assert pos(read["pointer"]) == (333, 222)
    assert len(read["all"]) == 1
    for m in (read["all"][0], read["current"]):
        assert size(m["size"]) == (1920, 1080) and pos(m["position"]) == (0, 0)
        assert m["scaleFactor"] == s


def test_outer_position_and_size_include_the_frame(program, desktop):
    wid = updater(program)
    read = page(program, "updater", READ_BACK)
    g = geometry(desktop, wid)
    left, right, top, bottom = frame_extents(desktop, wid)
    assert top > 0, "openbox draws a title bar"
    assert pos(read["inner"]) == (g["x"], g["y"])
    assert pos(read["outer"]) == (g["x"] - left, g["y"] - top)
    assert size(read["innerSize"]) == (g["width"], g["height"])
    assert size(read["outerSize"]) == (g["width"] + left + right, g["height"] + top + bottom)


def test_a_page_minimises_hides_and_shows_its_window(program, desktop):
    wid = updater(program)
    page(program, "updater", "await w.minimize(); return null")
    assert wait_until(lambda: page(program, "updater", "return w.isMinimized()") is True)
    assert not geometry(desktop, wid)["viewable"]
    page(program, "updater", "await w.unminimize(); return null")
    assert wait_until(lambda: geometry(desktop, wid)["viewable"])
    assert wait_until(lambda: page(program, "updater", "return w.isMinimized()") is False)

    page(program, "updater", "await w.hide(); return null")
    assert wait_until(lambda: not geometry(desktop, wid)["viewable"])
    assert page(program, "updater", "return w.isVisible()") is False
    page(program, "updater", "await w.show(); return null")
    assert wait_until(lambda: geometry(desktop, wid)["viewable"])
    assert page(program, "updater", "return w.isVisible()") is True


def test_a_page_fixes_its_size_and_keeps_its_window_on_top(program, desktop):
    wid = updater(program)
    g = geometry(desktop, wid)
    assert page(program, "updater", "await w.setResizable(false); return w.isResizable()") is False
    fixed = f"program specified minimum size: {g['width']} by {g['height']}"
    assert wait_until(lambda: fixed in xprop(desktop, wid, "WM_NORMAL_HINTS"))
    assert f"program specified maximum size: {g['width']} by {g['height']}" in xprop(desktop, wid, "WM_NORMAL_HINTS")
    assert page(program, "updater", "await w.setResizable(true); return w.isResizable()") is True
    assert wait_until(lambda: "program specified minimum size: 200 by 200" in xprop(desktop, wid, "WM_NORMAL_HINTS"))
    assert "maximum size" not in xprop(desktop, wid, "WM_NORMAL_HINTS")

    assert page(program, "updater", "await w.setAlwaysOnTop(true); return w.isAlwaysOnTop()") is True
    assert wait_until(lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(desktop, wid))
    assert page(program, "updater", "await w.setAlwaysOnTop(false); return w.isAlwaysOnTop()") is False
    assert wait_until(lambda: "_NET_WM_STATE_ABOVE" not in net_wm_state(desktop, wid))


def test_a_page_hears_its_window_lose_and_gain_the_focus(program, fixture_window):
    page(program, "translator", "window.__focus = []; await w.onFocusChanged((r) => window.__focus.push(r.payload)); return null")

    def focus_translator():
        page(program, "translator", "await w.setFocus(); return null")
        assert wait_until(lambda: page(program, "translator", "return window.__focus")[-1:] == [True])
    focus_translator()
    fixture_window.focus()
    assert wait_until(lambda: page(program, "translator", "return window.__focus")[-1:] == [False])
    focus_translator()


def press_and_drag(program, desktop, wid, start_call, dx, dy):
    """Presses the mouse inside the window, lets the page start the drag, then drags by (dx, dy)."""
    g = geometry(desktop, wid)
    desktop.xdotool("mousemove", str(g["x"] + 200), str(g["y"] + 150))
    # A click gives the window the focus, so the press below reaches the page itself; the
    # translator page may still take the focus once as it starts, so click until it stays.
    def focused():
        desktop.xdotool("click", "1")
        return wait_until(lambda: page(program, "updater", "return document.hasFocus()"), timeout=1)
    assert wait_until(focused, timeout=10)
    # Past the double-click time, so that the press is a press of its own and not the focusing click's second.
    time.sleep(0.6)
    page(program, "updater", """
        window.__drag = null;
        document.addEventListener('mousedown', () => %s.then(() => { window.__drag = 'started'; },
                                                             (e) => { window.__drag = String(e); }), {once: true});
        return null""" % start_call)
    desktop.xdotool("mousedown", "1")
    try:
        assert wait_until(lambda: page(program, "updater", "return window.__drag") == "started")
        for step in range(1, 11):
            desktop.xdotool("mousemove", str(g["x"] + 200 + dx * step // 10), str(g["y"] + 150 + dy * step // 10))
            time.sleep(0.03)
    finally:
        desktop.xdotool("mouseup", "1")
    return g


def uncovered_updater(program, desktop):
    """The updater window at the left and the translator window moved to the right, so nothing covers it."""
    wid = updater(program)
    translator = role_window(desktop, program.proc.pid, "translator")
    page(program, "translator", "await w.setPosition(new W.PhysicalPosition(660, 300)); return null")
    page(program, "updater", "await w.setPosition(new W.PhysicalPosition(0, 100)); return null")
    assert wait_until(lambda: geometry(desktop, translator)["x"] > 650 and geometry(desktop, wid)["x"] < 10)
    return wid


def test_a_page_lets_the_user_drag_its_window(program, desktop):
    wid = uncovered_updater(program, desktop)
    before = press_and_drag(program, desktop, wid, "w.startDragging()", 40, 80)
    assert wait_until(lambda: (geometry(desktop, wid)["x"] - before["x"], geometry(desktop, wid)["y"] - before["y"])
                      == (40, 80), timeout=5), geometry(desktop, wid)


def test_a_page_lets_the_user_resize_its_window_from_a_corner(program, desktop):
    wid = uncovered_updater(program, desktop)
    before = press_and_drag(program, desktop, wid, "w.startResizeDragging('SouthEast')", 60, 60)
    assert wait_until(lambda: (geometry(desktop, wid)["width"] - before["width"],
                               geometry(desktop, wid)["height"] - before["height"]) == (60, 60), timeout=5)
    assert (geometry(desktop, wid)["x"], geometry(desktop, wid)["y"]) == (before["x"], before["y"])


def test_dragging_needs_a_pressed_button(program):
    updater(program)
    with pytest.raises(ScriptError, match="no mouse button is pressed"):
        page(program, "updater", "return await w.startDragging()")


def test_a_page_reads_its_title_and_the_desktop_theme(program, launch, tmp_path):
    updater(program)
    assert page(program, "updater", "return w.title()") == "Quolva Translator Updater"
    assert page(program, "updater", "return w.theme()") == "light"

    home = tmp_path / "home"
    (home / ".config" / "gtk-3.0").mkdir(parents=True)
    (home / ".config" / "gtk-3.0" / "settings.ini").write_text(
        "[Settings]\ngtk-application-prefer-dark-theme=1\n")
    dark = launch(home=home)
    dark.wait_for_page("translator")
    assert page(dark, "translator", "return w.theme()") == "dark"


def test_malformed_arguments_are_refused_with_a_reason(program):
    with pytest.raises(ScriptError, match=re.escape("invalid args for set_position: value must be")):
        page(program, "translator", "return await w.setPosition({x: 1, y: 2})")
    with pytest.raises(ScriptError, match=re.escape("invalid args for start_resize_dragging")):
        page(program, "translator", "return await w.startResizeDragging('Up')")


def test_closing_from_the_page_hides_the_translator_and_closes_other_windows(program, desktop):
    wid = updater(program)
    # The page goes with its window, so the script answers before the close can take it.
    page(program, "updater", "setTimeout(() => w.close(), 0); return null")
    assert wait_until(lambda: "no window labelled updater" in _driver_error(program, "updater"))

    translator = role_window(desktop, program.proc.pid, "translator")
    page(program, "translator", "window.__kept = 1; await w.close(); return null")
    assert wait_until(lambda: not geometry(desktop, translator)["viewable"])
    assert program.js("translator", "return window.__kept") == 1
    del wid


def _driver_error(program, label):
    try:
        program.js(label, "return 1", timeout=2)
        return ""
    except ScriptError as e:
        return str(e)
