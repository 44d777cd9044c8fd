"""A GTK window standing in for a file manager: its whole area is a drag
source that offers a list of files (text/uri-list), as a file manager's icons
do. A test presses the mouse on it and moves the pointer to the drop target
with xdotool, so the drop travels the real X drag-and-drop protocol.

Run: /usr/bin/python3 drag_source_app.py <window title> <file path>...
It prints "ready" once its window is shown and "ended" when a drag is over,
dropped or not; it must stay until then to answer the drop's request.
"""
import sys
from pathlib import Path

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def main():
    title, paths = sys.argv[1], sys.argv[2:]
    uris = [Path(p).resolve().as_uri() for p in paths]
    window = Gtk.Window(title=title)
    window.set_default_size(160, 120)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label=f"{len(uris)} file(s)"))
    window.add(area)
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [Gtk.TargetEntry.new("text/uri-list", 0, 0)],
                         Gdk.DragAction.COPY)

    def give(_widget, _context, selection, _info, _time):
        selection.set_uris(uris)

    area.connect("drag-data-get", give)
    area.connect("drag-end", lambda *_: print("ended", flush=True))
    window.connect("destroy", Gtk.main_quit)
    window.connect("map-event", lambda *_: print("ready", flush=True))
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
