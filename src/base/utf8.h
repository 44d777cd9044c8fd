// UTF-8 validation and decoding of byte strings read from outside (files,
// sockets, other applications), and encoding of one code point for the
// hand-written readers. NUL bytes count as valid characters, unlike
// g_utf8_validate() with a length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut-off sequence at the end.
bool is_valid_utf8(std::string_view bytes);

// The decoder of the WHATWG Encoding Standard, run over `bytes` and appended
// to `out`: each maximal ill-formed subsequence becomes one U+FFFD. With
// `flush` false it stops before an unfinished sequence at the end and answers
// where that sequence starts; with `flush` true that sequence becomes one
// U+FFFD and it answers bytes.size().
std::size_t decode_utf8(std::string_view bytes, bool flush, std::string& out);

// The text of `bytes` as the page sees it: ill-formed sequences as U+FFFD.
std::string valid_utf8(std::string_view bytes);

// Appends the UTF-8 form of the code point `cp` (at most U+10FFFF).
void append_utf8(std::string& out, std::uint32_t cp);

} // namespace base
