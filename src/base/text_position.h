// Where an offset of a text lies, for readers whose error messages name a
// line and a column.
#pragma once

#include <cstddef>
#include <string_view>

namespace base {

struct TextPosition {
    std::size_t line;    // from 1
    std::size_t before;  // bytes before the offset on its line
};

constexpr TextPosition text_position(std::string_view text, std::size_t at)
{
    TextPosition p{1, 0};
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.before = 0;
        } else {
            ++p.before;
        }
    }
    return p;
}

} // namespace base
