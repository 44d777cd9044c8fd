// The main hotkey's command: remember the active window, capture the selected
// text, bring the translator window up at the pointer, and hand the text to
// the pages as "change-text" (only when it is not blank) followed by "show".
// Blocks its thread for the capture (at least 150 ms); run it off the GUI thread.
#pragma once

namespace utils {

void show_translator_window_with_selected_text_command();

} // namespace utils
