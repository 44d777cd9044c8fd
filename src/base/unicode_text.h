// Small text helpers over UTF-8: trimming of Unicode White_Space characters
// and the Latin-1 form that the X11 STRING target carries.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The text without White_Space characters at either end. Invalid UTF-8 is
// never trimmed.
std::string_view trim_white_space(std::string_view text);

// True when the text is empty or only White_Space.
bool is_blank(std::string_view text);

// ISO 8859-1 for STRING; characters outside it become '?'.
std::string utf8_to_latin1(std::string_view text);
std::string latin1_to_utf8(std::string_view text);

} // namespace base
