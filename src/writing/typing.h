// Typing one piece of the writing assistant's translation into the input that
// holds the keyboard focus. The first piece of a run first selects the whole
// content when the run took it all, so the translation replaces it (after a
// captured selection the typing replaces the selection by itself). Characters
// go one at a time, 20 ms apart, under INPUT_LOCK; a line feed is pressed as
// the `writingNewlineHotkey` chord when the setting names keys, and typed as a
// character otherwise. Blocks for the whole typing: call it off the GUI thread.
#pragma once

#include "base/result.h"

#include <string_view>

namespace writing {

// Fails when the keyboard cannot be reached, the select-all chord is refused
// or a named key of the line-break chord is refused; a character that cannot
// be typed is passed over.
base::Result<void> write_to_input(std::string_view text);

} // namespace writing
