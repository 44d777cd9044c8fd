// The translator window: get (building it on first demand), show, focus, hide
// and the pinned state that keeps it above other windows.
#pragma once

#include "shell/window.h"

#include <atomic>
#include <memory>

namespace windows {

// True while the user has pinned the translator window (tray or page).
extern std::atomic<bool> ALWAYS_ON_TOP;

// Gets the translator window, building it from the window table when missing.
std::shared_ptr<shell::Window> get_translator_window();

void focus_translator_window();
void show_translator_window();
void do_hide_translator_window();

} // namespace windows
