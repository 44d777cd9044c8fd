// Accessors of the plain application windows: each finds its window by label
// or builds it from the window table, then brings it up as its caller needs.
// An existing settings, history, action manager or updater window is first
// unminimised and focused.
#pragma once

#include "shell/window.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace windows {

std::shared_ptr<shell::Window> get_history_window();
std::shared_ptr<shell::Window> get_action_manager_window();
std::shared_ptr<shell::Window> get_writing_indicator_window();

// The thumb window, always on top, 7 pixels right of and below (x, y).
std::shared_ptr<shell::Window> get_thumb_window(std::int32_t x, std::int32_t y);

// Each gets its window, centres it and shows it.
void show_settings_window();
void show_updater_window();
void show_history_window();
void show_action_manager_window();

// Called after each show_updater_window(): start-up registers one more update
// check for the updater window there.
void on_updater_window_shown(std::function<void()> listener);

} // namespace windows
