// Native language detection: the name of a text's language written in that
// language ("English", "日本語", "Русский"), or "" when the detector finds no
// language or one that has no name here. Detection uses CLD2 with its full
// tables on the whole text as given.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lang_detect {

// The 69 names this command can answer, in their fixed order, byte for byte.
const std::array<std::string_view, 69>& language_names();

std::string detect_lang(std::string_view text);

} // namespace lang_detect
