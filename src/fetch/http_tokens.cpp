#include "fetch/http_tokens.h"

#include <algorithm>

namespace fetch {

bool is_http_token(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

bool is_header_value(std::string_view value)
{
    return std::none_of(value.begin(), value.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c <= 0x08) || (c >= 0x0A && c <= 0x1F) || c == 0x7F;
    });
}

} // namespace fetch
