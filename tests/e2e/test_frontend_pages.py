"""The front end's page shell in the running program: every window label gets
its own page and frame, the theme follows the desktop, and the history window
comes back where the user left it after a restart."""
import json
import time

from support.program import IDENTIFIER

# How each window comes up: the command that opens it, or none for the
# windows that setup builds. No command builds "screenshot" on this desktop,
# and "settings" opens from the tray; the test hook builds both.
OPENERS = {
    "translator": None,
    "thumb": None,
    "history": ("show_history_window", {}),
    "action_manager": ("show_action_manager_window", {}),
    "updater": ("show_updater_window", {}),
    "inline_lookup": ("show_inline_lookup_window_command", {}),
    "quick_translator": ("show_quick_translator_window_command", {}),
    "writing_indicator": ("show_writing_indicator", {"targetLanguage": "en"}),
    "settings": ("__test_open_page_window", {"label": "settings"}),
    "screenshot": ("__test_open_page_window", {"label": "screenshot"}),
}
FRAMED = {"translator", "settings", "action_manager", "updater", "history"}
THEMED = FRAMED | {"thumb", "inline_lookup", "quick_translator"}

RENDERED = """
const main = document.querySelector('main[data-page]');
if (!main) return null;
return {
  page: main.dataset.page,
  frame: document.querySelector('[data-page-frame]') !== null,
  scheme: document.documentElement.getAttribute('data-mantine-color-scheme'),
};"""


def wait_until(predicate, timeout=15, interval=0.1):
    deadline = time.time() + timeout
    while True:
        value = predicate()
        if value or time.time() > deadline:
            return value
        time.sleep(interval)


def rendered(program, label):
    return wait_until(lambda: program.js(label, RENDERED))


def write_config(home, settings):
    folder = home / ".config" / IDENTIFIER
    folder.mkdir(mode=0o700, parents=True, exist_ok=True)
    (folder / "config.json").write_text(json.dumps(settings))


def test_every_window_label_renders_its_own_page(program):
    seen = {}
    for label, opener in OPENERS.items():
        if opener:
            program.invoke("translator", *opener)
        program.wait_for_page(label)
        seen[label] = rendered(program, label)
    assert seen == {
        label: {"page": label, "frame": label in FRAMED, "scheme": "light" if label in THEMED else None}
        for label in OPENERS
    }


FRAME_STYLE = """
const frame = document.querySelector('[data-page-frame]');
if (!frame) return null;
return {
  scheme: document.documentElement.getAttribute('data-mantine-color-scheme'),
  background: getComputedStyle(frame).backgroundColor,
};"""


def test_the_theme_follows_a_dark_desktop(launch):
    p = launch(env={"GTK_THEME": "Adwaita:dark"})
    p.wait_for_page("translator")
    assert wait_until(lambda: p.js("translator", FRAME_STYLE)) == {"scheme": "dark", "background": "rgb(36, 36, 36)"}


def test_a_light_theme_setting_wins_over_a_dark_desktop(launch, tmp_path):
    write_config(tmp_path, {"themeType": "light"})
    p = launch(home=tmp_path, env={"GTK_THEME": "Adwaita:dark"})
    p.wait_for_page("translator")
    assert wait_until(lambda: p.js("translator", FRAME_STYLE))["scheme"] == "light"


def test_a_light_desktop_gives_the_light_theme(program):
    assert wait_until(lambda: program.js("translator", FRAME_STYLE)) == {
        "scheme": "light", "background": "rgb(255, 255, 255)"}


GEOMETRY = """
const win = window.__QUOLVA__.window.getCurrent();
const p = await win.outerPosition();
const s = await win.innerSize();
return {x: p.x, y: p.y, width: s.width, height: s.height,
        stored: [localStorage.getItem('history_position'), localStorage.getItem('history_size')]};"""


def open_history(program):
    program.invoke("translator", "show_history_window")
    program.wait_for_page("history")
    return program.wait_for_x_window("Quolva Translator History")


def test_the_history_window_comes_back_where_and_as_large_as_it_was_left(launch, desktop, tmp_path):
    first = launch(home=tmp_path)
    first.wait_for_page("translator")
    wid = open_history(first)
    # The user moves and resizes the window through the window manager.
    desktop.xdotool("windowsize", wid, "900", "850")
    desktop.xdotool("windowmove", wid, "140", "110")

    def settled():
        g = first.js("history", GEOMETRY)
        stored_position, stored_size = (json.loads(t) if t else None for t in g["stored"])
        if (g["width"], g["height"]) != (900, 850) or stored_size != {"width": 900, "height": 850}:
            return None
        return g if stored_position == {"x": g["x"], "y": g["y"]} and g["x"] > 0 else None

    before = wait_until(settled)
    assert before, first.js("history", GEOMETRY)
    # A quit from the page lets the web view write local storage out.
    first.js("translator", "setTimeout(() => window.__QUOLVA__.process.exit(0), 100); return null")
    first.proc.wait(timeout=10)

    second = launch(home=tmp_path)
    second.wait_for_page("translator")
    open_history(second)
    after = wait_until(lambda: (lambda g: g if (g["x"], g["y"]) == (before["x"], before["y"]) else None)(
        second.js("history", GEOMETRY)))
    assert after, second.js("history", GEOMETRY)
    assert (after["width"], after["height"]) == (900, 850)
