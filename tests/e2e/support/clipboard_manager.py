"""A clipboard manager as freedesktop.org's clipboard convention describes it,
standing in for the desktop's own: it owns CLIPBOARD_MANAGER; asked for
SAVE_TARGETS, it copies the clipboard's text from its owner and logs it; and
once the CLIPBOARD has no owner it takes the selection and serves the text it
saved last, as the desktop's managers do when an application goes away.

Run: /usr/bin/python3 clipboard_manager.py <log path>
The log gets one JSON line per save: the text saved, or null when the owner
had no text. The manager says it is ready by creating the log."""
import ctypes
import json
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

Atom = Window = Time = ctypes.c_ulong

SELECTION_REQUEST, SELECTION_NOTIFY, SELECTION_CLEAR = 30, 31, 29
PROP_MODE_REPLACE = 0
XA_ATOM = 4


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", Window), ("requestor", Window), ("selection", Atom),
                ("target", Atom), ("property", Atom), ("time", Time)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", Window), ("selection", Atom), ("target", Atom),
                ("property", Atom), ("time", Time)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("request", SelectionRequest), ("notify", SelectionNotify),
                ("pad", ctypes.c_long * 24)]


class Manager:
    def __init__(self, log):
        self.log = log
        self.x = x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = Window
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = Window
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + \
            [ctypes.c_ulong] * 2
        x.XInternAtom.restype = Atom
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, Atom, Window, Time]
        x.XGetSelectionOwner.restype = Window
        x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, Atom]
        x.XConvertSelection.argtypes = [ctypes.c_void_p, Atom, Atom, Atom, Window, Time]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
        x.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
        x.XChangeProperty.argtypes = [ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                         Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        self.d = x.XOpenDisplay(None)
        if not self.d:
            sys.exit("clipboard manager: no X display")
        self.window = x.XCreateSimpleWindow(self.d, x.XDefaultRootWindow(self.d), 0, 0, 1, 1, 0, 0, 0)
        self.atom = {name: x.XInternAtom(self.d, name.encode(), 0)
                     for name in ("CLIPBOARD", "CLIPBOARD_MANAGER", "SAVE_TARGETS", "TARGETS", "UTF8_STRING",
                                  "MANAGER_SAVED")}
        self.saved = None
        self.serving = False
        x.XSetSelectionOwner(self.d, self.atom["CLIPBOARD_MANAGER"], self.window, 0)
        x.XFlush(self.d)

    def next_event(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.x.XPending(self.d):
                event = Event()
                self.x.XNextEvent(self.d, ctypes.byref(event))
                return event
            time.sleep(0.002)
        return None

    def read_property(self, prop):
        kind, fmt, count, after, data = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        self.x.XGetWindowProperty(self.d, self.window, prop, 0, 1 << 24, 1, 0, ctypes.byref(kind), ctypes.byref(fmt),
                                  ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if not data:
            return None
        value = ctypes.string_at(data, count.value)
        self.x.XFree(data)
        return value.decode(errors="replace")

    def save_clipboard(self):
        self.x.XConvertSelection(self.d, self.atom["CLIPBOARD"], self.atom["UTF8_STRING"], self.atom["MANAGER_SAVED"],
                                 self.window, 0)
        self.x.XFlush(self.d)
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            event = self.next_event(deadline - time.monotonic())
            if event is not None and event.type == SELECTION_NOTIFY and event.notify.requestor == self.window:
                if event.notify.property == 0:
                    return None
                return self.read_property(self.atom["MANAGER_SAVED"])
        return None

    def answer(self, request, prop):
        reply = Event()
        reply.notify = SelectionNotify(SELECTION_NOTIFY, 0, 1, self.d, request.requestor, request.selection,
                                       request.target, prop, request.time)
        self.x.XSendEvent(self.d, request.requestor, 0, 0, ctypes.byref(reply))
        self.x.XFlush(self.d)

    def on_request(self, request):
        if request.selection == self.atom["CLIPBOARD_MANAGER"] and request.target == self.atom["SAVE_TARGETS"]:
            self.saved = self.save_clipboard()
            with open(self.log, "a") as f:
                f.write(json.dumps(self.saved) + "\n")
            self.answer(request, request.property)
            return
        if request.selection == self.atom["CLIPBOARD"] and self.serving and self.saved is not None:
            if request.target == self.atom["TARGETS"]:
                targets = (Atom * 2)(self.atom["TARGETS"], self.atom["UTF8_STRING"])
                self.x.XChangeProperty(self.d, request.requestor, request.property, XA_ATOM, 32, PROP_MODE_REPLACE,
                                       ctypes.cast(targets, ctypes.c_char_p), 2)
                self.answer(request, request.property)
                return
            if request.target == self.atom["UTF8_STRING"]:
                data = self.saved.encode()
                self.x.XChangeProperty(self.d, request.requestor, request.property, self.atom["UTF8_STRING"], 8,
                                       PROP_MODE_REPLACE, data, len(data))
                self.answer(request, request.property)
                return
        self.answer(request, 0)

    def run(self):
        Path(self.log).touch()
        while True:
            event = self.next_event(0.02)
            if event is not None and event.type == SELECTION_REQUEST:
                self.on_request(event.request)
            elif event is not None and event.type == SELECTION_CLEAR:
                self.serving = False
            if self.saved is not None and self.x.XGetSelectionOwner(self.d, self.atom["CLIPBOARD"]) == 0:
                self.x.XSetSelectionOwner(self.d, self.atom["CLIPBOARD"], self.window, 0)
                self.x.XFlush(self.d)
                self.serving = True


class ClipboardManager:
    """Test-side handle: starts the manager on the desktop and reads what it saved."""

    def __init__(self, desktop):
        self.log = Path(desktop.tmp) / f"clipboard-manager-{os.getpid()}-{time.monotonic_ns()}.log"
        self.proc = subprocess.Popen(["/usr/bin/python3", __file__, str(self.log)], env=desktop.env,
                                     start_new_session=True)
        deadline = time.time() + 10
        while time.time() < deadline and not self.log.exists():
            time.sleep(0.02)
        assert self.log.exists(), "the clipboard manager did not start"

    def saves(self):
        return [json.loads(line) for line in self.log.read_text().splitlines()]

    def close(self):
        os.killpg(self.proc.pid, signal.SIGTERM)
        self.proc.wait(timeout=5)


if __name__ == "__main__":
    Manager(sys.argv[1]).run()
