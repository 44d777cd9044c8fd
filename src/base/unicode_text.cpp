#include "base/unicode_text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace base {
namespace {

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

struct Decoded {
    char32_t code_point;
    std::size_t length;
};

// The character starting at `at`, or nothing for invalid UTF-8.
std::optional<Decoded> decode_at(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return std::nullopt;
    static constexpr std::array<unsigned char, 5> lead_mask = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = lead & lead_mask[length];
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return Decoded{c, length};
}

// Where the character ending at `end` starts, if it is valid UTF-8.
std::optional<Decoded> decode_before(std::string_view text, std::size_t end)
{
    std::size_t start = end;
    do {
        --start;
    } while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
    auto decoded = decode_at(text, start);
    if (!decoded || start + decoded->length != end)
        return std::nullopt;
    return decoded;
}

} // namespace

std::string_view trim_white_space(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto c = decode_at(text, begin);
        if (!c || !is_white_space(c->code_point))
            break;
        begin += c->length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        auto c = decode_before(text, end);
        if (!c || !is_white_space(c->code_point))
            break;
        end -= c->length;
    }
    return text.substr(begin, end - begin);
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

std::string utf8_to_latin1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        auto c = decode_at(text, at);
        if (!c) {
            out += '?';
            ++at;
            continue;
        }
        out += c->code_point <= 0xFF ? static_cast<char>(c->code_point) : '?';
        at += c->length;
    }
    return out;
}

std::string latin1_to_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace base
