// Memory of the window of another application that was active before one of
// ours came to the front, and the request that asks the window manager to
// activate it again. remember_active_window() may be called from any thread;
// call it before showing or focusing one of our windows.
#pragma once

#include "base/locked.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace insertion {

// What the active-window query gives for the desktop's active window.
struct ActiveWindow {
    std::string window_id;          // the X window id in decimal
    std::uint64_t process_id = 0;   // from _NET_WM_PID, 0 when the window publishes none
};

// The last remembered window of another application; never cleared.
extern base::Locked<std::optional<ActiveWindow>> PREVIOUS_ACTIVE_WINDOW;

// The window that the root window's _NET_ACTIVE_WINDOW names, on a connection of its own.
base::Result<ActiveWindow> query_active_window();

// Records the active window unless the query fails or the window is one of ours.
void remember_active_window();

// Remembers the active window and answers whether any window is remembered now.
bool remember_active_window_command();

// Asks the window manager to activate the remembered window.
base::Result<void> focus_previous_window();

// The stored id as an unsigned 32-bit decimal (a leading "+" allowed), or
// "invalid window id <id>".
base::Result<std::uint32_t> parse_window_id(const std::string& id);

} // namespace insertion
