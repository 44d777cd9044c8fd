// The debug form of a text, as diagnostics and reader errors print it: between
// double quotes, with quotes, backslashes and control characters escaped, so
// that it always stays on one line.
#pragma once

#include <string>
#include <string_view>

namespace base {

// "say \"hi\"\n" for the text  say "hi"<line feed>; other control characters as \u{1b}.
std::string quoted(std::string_view text);

} // namespace base
