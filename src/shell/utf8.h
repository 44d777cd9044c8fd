// UTF-8 validation of byte strings read from outside (files, sockets). NUL
// bytes count as valid characters, unlike g_utf8_validate() with a length.
#pragma once

#include <string_view>

namespace shell {

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut-off sequence at the end.
bool is_valid_utf8(std::string_view bytes);

} // namespace shell
