// The global-shortcut plug-in: a page registers key chords for the whole
// desktop, each with a handler channel of its own, and hears every press as
// the event "plugin:global-shortcut" sent to its window, with the record
// {id: channel, shortcut: chord as registered, state: "Pressed"}. Chords are
// X11 key grabs on the root window, taken with every combination of the lock
// modifiers so that NumLock, CapsLock or ScrollLock never hide a press; an
// autorepeat of a held chord is no new press. A chord that another client
// already holds is refused. A page's chords are released when it reloads or
// its window closes. The page script app/api/global-shortcut.js wraps the
// commands.
#pragma once

namespace shell::plugins {

void register_global_shortcut_plugin();

} // namespace shell::plugins
