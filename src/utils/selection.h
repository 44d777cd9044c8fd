// The main hotkey's capture of the selected text: get_selected_text() opens a
// keyboard simulator of its own and captures through the clipboard (see
// clipboard_capture.h) with a copy chord under its own lock, so it is not
// serialised against the writing session's `copy` chord.
#pragma once

#include "base/result.h"
#include "utils/key_simulator.h"

#include <mutex>
#include <string>

namespace utils {

// Held only while copy_selection() sends its key events.
extern std::mutex COPY_PASTE_LOCKER;

// Releases Control_L, Alt_L, Shift_L, space and Tab, presses Control_L, clicks
// c and releases Control_L; stops at the first refused key event.
base::Result<void> copy_selection(KeySimulator& keys);

// The selected text, the empty text when nothing was captured, or the error
// of the keyboard simulation or the clipboard.
base::Result<std::string> get_selected_text();

} // namespace utils
