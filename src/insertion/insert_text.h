// Typing text back into another application: replace_input_with_text() types
// at the caret of whatever input has the keyboard focus, and
// insert_translation_into_previous_input() first asks the window manager to
// activate the remembered window (active_window.h). The clipboard is not used.
#pragma once

#include "base/result.h"

#include <string_view>

namespace insertion {

// Types the text under INPUT_LOCK, then pauses 80 ms; an empty text does nothing.
base::Result<void> replace_input_with_text(std::string_view text);

// focus_previous_window(), 200 ms, then replace_input_with_text().
base::Result<void> insert_translation_into_previous_input(std::string_view text);

} // namespace insertion
