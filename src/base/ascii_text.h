// Byte-wise text helpers for the ASCII parts of protocols and file names
// (header names, schemes, extensions, environment lists): letter case and
// white space here are ASCII only, whatever the locale says.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The text with A to Z lowered; every other byte as it was.
std::string ascii_lower(std::string_view text);

// True when the two texts differ at most in the case of ASCII letters.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept;

// The text without spaces, tabs, carriage returns and line feeds at either end.
std::string_view trim_ascii_space(std::string_view text) noexcept;

// Every %XY with two hexadecimal digits replaced by its byte; a '%' that is
// not followed by two of them is kept as it is.
std::string percent_decode(std::string_view text);

// True when some '%' in the text is not followed by two hexadecimal digits.
bool has_malformed_percent_escape(std::string_view text) noexcept;

} // namespace base
