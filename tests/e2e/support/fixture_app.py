"""A GTK window standing in for "another application": a titled window with a
multi-line text input. It reports, over a Unix socket, its text, its selection
and every key it received, so a test passes only when the keys really arrived.

Run: /usr/bin/python3 fixture_app.py <control socket path> <window title>
Control protocol: one JSON request per line, one JSON answer per line:
  {"op": "state"}                 -> {"text", "selection": [start, end], "keys": [...], "key_events": [...], "focused"}
                                     keys: each press with its modifiers ("ctrl+c");
                                     key_events: every press and release of a key as "press <keysym>" /
                                     "release <keysym>", named by the key's unshifted keysym
  {"op": "set", "text": T}        -> replaces the text, clears the key log
  {"op": "select", "start": S, "end": E}
  {"op": "focus"}                 -> presents the window
  {"op": "copy_serves", "hex": H} -> from now on Ctrl+C puts these bytes on the CLIPBOARD as UTF8_STRING
                                     (through xclip) in place of the selection, as an application with
                                     text of its own encoding would
"""
import json
import os
import socket
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


class Fixture:
    def __init__(self, title):
        self.keys = []
        self.key_events = []
        self.copy_bytes = None
        self.window = Gtk.Window(title=title)
        self.window.set_default_size(480, 240)
        self.view = Gtk.TextView()
        self.view.set_wrap_mode(Gtk.WrapMode.WORD)
        self.window.add(self.view)
        self.window.connect("key-press-event", self.on_key)
        self.window.connect("key-release-event", self.on_release)
        self.window.connect("destroy", Gtk.main_quit)
        self.window.show_all()

    def on_key(self, _widget, event):
        name = Gdk.keyval_name(event.keyval) or str(event.keyval)
        mods = []
        if event.state & Gdk.ModifierType.CONTROL_MASK:
            mods.append("ctrl")
        if event.state & Gdk.ModifierType.SHIFT_MASK:
            mods.append("shift")
        if event.state & Gdk.ModifierType.MOD1_MASK:
            mods.append("alt")
        self.keys.append("+".join(mods + [name]))
        self.key_events.append("press " + self.key_name(event))
        if self.copy_bytes is not None and mods == ["ctrl"] and name == "c":
            self.serve_copy_bytes()
            return True
        return False

    def serve_copy_bytes(self):
        xclip = ["xclip", "-selection", "clipboard", "-t", "UTF8_STRING"]
        # The xclip left serving must not hold a pipe of ours open.
        subprocess.run(xclip + ["-i"], input=self.copy_bytes, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=5)
        # xclip takes the selection after it has gone to the background: answer once it serves.
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            if subprocess.run(xclip + ["-o"], capture_output=True, timeout=5).stdout == self.copy_bytes:
                break
            time.sleep(0.005)

    def on_release(self, _widget, event):
        self.key_events.append("release " + self.key_name(event))
        return False

    @staticmethod
    def key_name(event):
        # The key itself, whatever modifiers are held: Alt_L stays Alt_L while Shift is down.
        keymap = Gdk.Keymap.get_for_display(Gdk.Display.get_default())
        found, _keys, keyvals = keymap.get_entries_for_keycode(event.hardware_keycode)
        keyval = keyvals[0] if found and keyvals else event.keyval
        return Gdk.keyval_name(keyval) or str(keyval)

    def buffer(self):
        return self.view.get_buffer()

    def state(self):
        b = self.buffer()
        text = b.get_text(b.get_start_iter(), b.get_end_iter(), True)
        bounds = b.get_selection_bounds()
        sel = [bounds[0].get_offset(), bounds[1].get_offset()] if bounds else [b.get_property("cursor-position")] * 2
        return {"text": text, "selection": sel, "keys": list(self.keys),
                "key_events": list(self.key_events), "focused": self.window.is_active()}

    def handle(self, req):
        op = req.get("op")
        if op == "state":
            return self.state()
        if op == "set":
            self.buffer().set_text(req.get("text", ""))
            self.keys.clear()
            self.key_events.clear()
            return self.state()
        if op == "select":
            b = self.buffer()
            b.select_range(b.get_iter_at_offset(req["start"]), b.get_iter_at_offset(req["end"]))
            return self.state()
        if op == "copy_serves":
            self.copy_bytes = bytes.fromhex(req["hex"])
            return self.state()
        if op == "focus":
            self.window.present()
            self.view.grab_focus()
            return self.state()
        return {"error": f"unknown op {op!r}"}


def serve(fixture, path):
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(4)

    def client(conn):
        with conn, conn.makefile("rw") as f:
            for line in f:
                done = threading.Event()
                answer = {}

                def run():
                    answer.update(fixture.handle(json.loads(line)))
                    done.set()
                    return False
                GLib.idle_add(run)
                done.wait(10)
                f.write(json.dumps(answer) + "\n")
                f.flush()

    while True:
        conn, _ = server.accept()
        threading.Thread(target=client, args=(conn,), daemon=True).start()


def main():
    path, title = sys.argv[1], sys.argv[2]
    fixture = Fixture(title)
    threading.Thread(target=serve, args=(fixture, path), daemon=True).start()
    Gtk.main()


if __name__ == "__main__":
    main()
