// The translator window: get (building it on first demand), show, focus, hide,
// pin, and its placement next to the pointer. A show for new text keeps the
// window above other windows for 1.5 s so that it appears over the
// application holding the text; the user's pin (ALWAYS_ON_TOP) keeps it there.
#pragma once

#include "shell/window.h"

#include <atomic>
#include <memory>

namespace windows {

// True while the user has pinned the translator window (tray or page).
extern std::atomic<bool> ALWAYS_ON_TOP;

struct TranslatorFlags {
    bool center = false;      // centre the window when it is not moved to the pointer
    bool to_pointer = false;  // move the window next to the pointer
    bool focus = false;       // focus an existing window; keep the shown window on top for a moment
};

// Gets the translator window, building it from the window table when missing,
// and places it as the flags ask unless `restorePreviousPosition` is set.
std::shared_ptr<shell::Window> get_translator_window(TranslatorFlags flags = {});

// Gets the window as above and shows it.
std::shared_ptr<shell::Window> show_translator_window(TranslatorFlags flags);

// Brings the window to the front; failures are printed.
void focus_translator_window(shell::Window& window);

// Moves the window next to the pointer, inside the monitor under it.
void position_translator_window_to_cursor(shell::Window& window);

// Hides the window when it exists.
void do_hide_translator_window();

// Toggles the pin and answers the new state; false, changing nothing, before
// the window exists.
bool set_translator_window_always_on_top();

} // namespace windows
