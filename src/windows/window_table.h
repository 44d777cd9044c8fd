// The window table: the fixed settings every application window is built
// from, and the common and post-build steps.
#pragma once

#include "shell/window.h"

#include <memory>
#include <source_location>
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

// A window operation that fails here is an unexpected internal failure,
// reported where it was asked for.
void expect_ok(base::Result<void> done, std::source_location where = std::source_location::current());

// For the window operations whose failure changes nothing for the caller.
inline void ignore_failure(const base::Result<void>&) {}

[[noreturn]] void handle_webview_build_failure(const std::string& error);

} // namespace windows
