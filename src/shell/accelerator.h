// The shell's accelerator syntax for menu entries: modifiers and one key
// joined by "+", as in "CmdOrCtrl+," or "Alt+Shift+F5". Modifiers are
// CmdOrCtrl (and its long forms), Ctrl/Control, Alt/Option, Shift and
// Super/Meta/Cmd/Command, in any case; the key is a letter, a digit, a
// punctuation character, or a named key (Space, Enter, Esc, F1...F24, Up...).
#pragma once

#include <optional>
#include <string_view>

namespace shell {

struct Accelerator {
    unsigned key = 0;        // GDK key value
    unsigned modifiers = 0;  // GdkModifierType bits
};

// Nothing for a text the syntax does not cover.
std::optional<Accelerator> parse_accelerator(std::string_view text);

} // namespace shell
