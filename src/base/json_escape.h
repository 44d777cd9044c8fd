// The one-character escapes of JSON strings, for the hand-written readers.
#pragma once

#include <optional>

namespace base {

// The character that `\<c>` stands for, or nothing when `c` starts no
// one-character escape (`u` starts the four-digit form).
constexpr std::optional<char> json_simple_escape(char c) noexcept
{
    switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return std::nullopt;
    }
}

} // namespace base
