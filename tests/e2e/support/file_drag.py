"""Drags files onto a window the way a user does from a file manager: a
drag-source window (drag_source_app.py) offering the files is pressed with the
mouse, and the pointer moves to the target and lets go, all through xdotool,
so the drop travels the X drag-and-drop protocol to the target's toolkit."""
import os
import signal
import subprocess
import time
from pathlib import Path

from support.x11 import geometry

SOURCE_TITLE = "Drag Source"


def _window_centre(desktop, wid):
    g = geometry(desktop, wid)
    return g["x"] + g["width"] // 2, g["y"] + g["height"] // 2


def drag_files(desktop, paths, target_wid, timeout=15):
    """Drops `paths` onto the middle of the X window `target_wid`; answers
    once the drag is over."""
    proc = subprocess.Popen(["/usr/bin/python3", str(Path(__file__).with_name("drag_source_app.py")),
                             SOURCE_TITLE, *map(str, paths)],
                            env=desktop.env, stdout=subprocess.PIPE, text=True, start_new_session=True)
    try:
        assert proc.stdout.readline().strip() == "ready", "the drag source did not come up"
        source = ""
        deadline = time.time() + timeout
        while not source and time.time() < deadline:
            source = desktop.xdotool("search", "--onlyvisible", "--name", f"^{SOURCE_TITLE}$", check=False)
            time.sleep(0.05)
        source = source.split()[0]
        desktop.xdotool("windowmove", "--sync", source, "0", "0", check=False)
        desktop.xdotool("windowactivate", "--sync", source, check=False)
        sx, sy = _window_centre(desktop, int(source))
        tx, ty = _window_centre(desktop, target_wid)
        desktop.xdotool("mousemove", "--sync", str(sx), str(sy))
        desktop.xdotool("mousedown", "1")
        # Small steps first, past the toolkit's drag threshold, then on to the
        # target, pausing so that each motion is seen as the protocol's position.
        steps = 12
        for i in range(1, steps + 1):
            x = sx + (tx - sx) * i // steps
            y = sy + (ty - sy) * i // steps
            desktop.xdotool("mousemove", str(x), str(y))
            time.sleep(0.05)
        time.sleep(0.3)
        desktop.xdotool("mouseup", "1")
        assert proc.stdout.readline().strip() == "ended", "the drag did not end"
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(timeout=5)
