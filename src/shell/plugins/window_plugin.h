// The window plug-in: what a page asks of its own window. Every command acts
// on the window of the calling page: positions and sizes (answered physical;
// set as logical or physical, converted with the window's scale factor), the
// scale factor, the current and available monitors, the pointer position,
// show, hide, close, focus, minimised state, always on top, resizable, move
// and resize dragging, the desktop's theme and the title. The page script
// app/api/window.js wraps them.
#pragma once

namespace shell::plugins {

void register_window_plugin();

} // namespace shell::plugins
