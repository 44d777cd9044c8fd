/*
 * Escapes a text byte by byte into a quoted, single-line form for messages.
 */
#include "base/debug_text.h"

#include <cstdio>

namespace base {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
            // `c` is unsigned, so bytes from 0x80 up fail this test and UTF-8 sequences pass
            // through unchanged; a signed char would make them negative and escape them.
            if (c < 0x20 || c == 0x7f) {
                char buf[12];
                std::snprintf(buf, sizeof buf, "\\u{%x}", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace base
