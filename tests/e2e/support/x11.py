"""What the X server says about windows: found by the role that names their
label, their geometry and depth (xwininfo), properties (xprop) and the window
manager's stacking order."""
import re
import subprocess
import time


def wait_until(predicate, timeout=10, interval=0.05):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    return predicate()


def _run(desktop, *argv):
    return subprocess.run(list(argv), env=desktop.env, capture_output=True, text=True).stdout


def xprop(desktop, wid, *names):
    return _run(desktop, "xprop", "-id", str(wid), *names)


def role_window(desktop, pid, role, timeout=20):
    """The X window of the program `pid` whose WM_WINDOW_ROLE is `role` (the window label)."""
    def find():
        for wid in _run(desktop, "xdotool", "search", "--pid", str(pid)).split():
            if f'WM_WINDOW_ROLE(STRING) = "{role}"' in xprop(desktop, wid, "WM_WINDOW_ROLE"):
                return int(wid)
        return None
    wid = wait_until(find, timeout)
    assert wid, f"no X window with the role {role!r}"
    return wid


def geometry(desktop, wid):
    """Absolute position, size, depth and map state of a window."""
    out = _run(desktop, "xwininfo", "-id", str(wid))

    def field(name):
        return re.search(rf"{name}:\s+(-?\w+)", out).group(1)
    return {"x": int(field("Absolute upper-left X")), "y": int(field("Absolute upper-left Y")),
            "width": int(field("Width")), "height": int(field("Height")), "depth": int(field("Depth")),
            "viewable": field("Map State") == "IsViewable"}


def frame_extents(desktop, wid):
    """(left, right, top, bottom) of the window manager's frame, zeros without one."""
    m = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", xprop(desktop, wid, "_NET_FRAME_EXTENTS"))
    return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)


def net_wm_state(desktop, wid):
    out = xprop(desktop, wid, "_NET_WM_STATE")
    return set(re.findall(r"_NET_WM_STATE_\w+", out))


def stacking(desktop):
    """Managed windows from bottom to top."""
    out = _run(desktop, "xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", out)]
