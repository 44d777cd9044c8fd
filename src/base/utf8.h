// UTF-8 validation of byte strings read from outside (files, sockets), and
// encoding of one code point for the hand-written readers. NUL bytes count as
// valid characters, unlike g_utf8_validate() with a length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut-off sequence at the end.
bool is_valid_utf8(std::string_view bytes);

// Appends the UTF-8 form of the code point `cp` (at most U+10FFFF).
void append_utf8(std::string& out, std::uint32_t cp);

} // namespace base
