"""A stand-in for the desktop's tray: a StatusNotifierWatcher on the test's
session bus that records the items registering with it, and a reader of the
menu an item exports (com.canonical.dbusmenu), which can also click entries.

Run as a script it is the watcher itself: it prints "ITEM <bus name> <path>"
for each registration."""
import subprocess
import sys
import time

WATCHER_XML = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
<signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
<signal name="StatusNotifierHostRegistered"/>
</interface></node>"""


def serve():
    from gi.repository import Gio, GLib
    items = []

    def on_call(conn, sender, path, iface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            item = params.unpack()[0]
            items.append(sender + item)
            print("ITEM", sender, item, flush=True)
            conn.emit_signal(None, path, iface, "StatusNotifierItemRegistered", GLib.Variant("(s)", (sender + item,)))
        invocation.return_value(None)

    def on_property(conn, sender, path, iface, name):
        return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
                "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "ProtocolVersion": GLib.Variant("i", 0)}[name]

    node = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML)
    Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE,
                     lambda conn, name: conn.register_object("/StatusNotifierWatcher", node.interfaces[0],
                                                             on_call, on_property, None),
                     lambda conn, name: print("READY", flush=True), lambda conn, name: sys.exit(1))
    GLib.MainLoop().run()


class TrayHost:
    def __init__(self, desktop):
        from gi.repository import Gio
        self.proc = subprocess.Popen([sys.executable, __file__], env=desktop.env, stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "READY":
            raise RuntimeError("the tray host could not take the watcher's name")
        self.bus = Gio.DBusConnection.new_for_address_sync(
            desktop.bus_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def wait_for_item(self):
        """The (bus name, object path) of the next item that registers."""
        words = self.proc.stdout.readline().split()
        if not words or words[0] != "ITEM":
            raise AssertionError("no tray item registered")
        return words[1], words[2]

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=5)
        self.bus.close_sync(None)


class TrayMenu:
    """The menu of one registered item, read afresh on each call."""

    def __init__(self, host, item):
        from gi.repository import GLib
        self.host, self.name = host, item[0]
        reply = self._call(item[1], "org.freedesktop.DBus.Properties", "Get",
                           GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")))
        self.path = reply[0]

    def _call(self, path, interface, method, args):
        return self.host.bus.call_sync(self.name, path, interface, method, args, None, 0, 5000, None).unpack()

    def _layout(self):
        from gi.repository import GLib
        return self._call(self.path, "com.canonical.dbusmenu", "GetLayout", GLib.Variant("(iias)", (0, 1, [])))

    def entries(self):
        """The top-level entries: dicts with id, label, type and shortcut."""
        _, (_, _, children) = self._layout()
        return [{"id": cid, "label": props.get("label"), "type": props.get("type", "standard"),
                 "shortcut": props.get("shortcut")} for cid, props, _ in children]

    def wait_quiet(self, quiet=1.0, timeout=10):
        """Waits until the menu has stayed unchanged for `quiet` seconds."""
        deadline = time.time() + timeout
        last, since = self._layout()[0], time.time()
        while time.time() - since < quiet and time.time() < deadline:
            time.sleep(0.05)
            revision = self._layout()[0]
            if revision != last:
                last, since = revision, time.time()

    def labels(self):
        return [e["label"] if e["type"] != "separator" else "---" for e in self.entries()]

    def entry(self, label):
        return next(e for e in self.entries() if e["label"] == label)

    def click(self, label):
        from gi.repository import GLib
        self._call(self.path, "com.canonical.dbusmenu", "Event",
                   GLib.Variant("(isvu)", (self.entry(label)["id"], "clicked", GLib.Variant("i", 0), 0)))

    def wait_until(self, predicate, timeout=10):
        """The entries once `predicate` holds for them."""
        deadline = time.time() + timeout
        while True:
            entries = self.entries()
            if predicate(entries):
                return entries
            if time.time() > deadline:
                raise AssertionError(f"the tray menu stayed {entries!r}")
            time.sleep(0.05)


if __name__ == "__main__":
    serve()
