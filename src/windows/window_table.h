// The window table: the fixed settings every application window is built
// from, the common and post-build steps, and the monitor under the pointer.
#pragma once

#include "shell/window.h"

#include <memory>
#include <string_view>

namespace windows {

// The builder of a label's table row ("dummy" included).
shell::WindowBuilder window_builder(std::string_view label);

// Common build step: transparent with decorations, then post-processed.
std::shared_ptr<shell::Window> build_window(shell::WindowBuilder builder);

// Plain build followed by the post-build step.
std::shared_ptr<shell::Window> build_window_direct(const shell::WindowBuilder& builder);

// Sets a new window visible on all workspaces.
void post_process_window(shell::Window& window);

// A window operation that fails here is an unexpected internal failure.
void expect_ok(shell::Result<void> done);

[[noreturn]] void handle_webview_build_failure(const std::string& error);

// The monitor under the pointer, with the fallbacks of the dummy window's
// current monitor and then the primary monitor.
shell::Monitor get_current_monitor();

// The first monitor containing the point, both borders inclusive.
std::optional<shell::Monitor> monitor_containing(const std::vector<shell::Monitor>& monitors,
                                                 shell::Position point);

} // namespace windows
