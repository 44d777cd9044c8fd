"""Another X client that tries to hold a key chord on the root window, as a
second program with global hotkeys would: run as its own process, it prints
"held" once the server granted every lock-key variant of the grab, or
"refused" when another client holds the chord, and keeps its grab until
stdin closes."""
import ctypes
import subprocess
import sys

SHIFT, LOCK, CONTROL, MOD1, MOD2, MOD4 = 1, 2, 4, 8, 16, 64
BAD_ACCESS = 10


def _hold(keysym_name, modifiers):
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                           ctypes.c_int, ctypes.c_int]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    errors = []

    class XErrorEvent(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
                    ("serial", ctypes.c_ulong), ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                    ("minor_code", ctypes.c_ubyte)]

    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(XErrorEvent))
    handler = handler_type(lambda _d, e: errors.append(e.contents.error_code) or 0)
    x.XSetErrorHandler(handler)
    display = x.XOpenDisplay(None)
    root = x.XDefaultRootWindow(display)
    code = x.XKeysymToKeycode(display, x.XStringToKeysym(keysym_name.encode()))
    for locks in (0, LOCK, MOD2, LOCK | MOD2):
        x.XGrabKey(display, code, modifiers | locks, root, 0, 1, 1)
    x.XSync(display, 0)
    print("refused" if BAD_ACCESS in errors else "held", flush=True)
    sys.stdin.read()


def hold(desktop, keysym_name, modifiers):
    """Starts the client; answers (process, "held" or "refused"). Close its stdin to end it."""
    proc = subprocess.Popen([sys.executable, __file__, keysym_name, str(modifiers)], env=desktop.env,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return proc, proc.stdout.readline().strip()


def release(proc):
    proc.stdin.close()
    proc.wait(timeout=5)


if __name__ == "__main__":
    _hold(sys.argv[1], int(sys.argv[2]))
