/*
 * Compares, trims and decodes text one byte at a time without consulting the locale. Both percent
 * functions rest on escaped_byte(), so they agree on what counts as an escape: what one copies
 * through unchanged, the other reports as malformed.
 */
#include "base/ascii_text.h"

#include "base/hex.h"

#include <algorithm>

namespace base {
namespace {

constexpr char lower_char(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool is_ascii_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The byte that the escape starting at `at` stands for, or -1.
int escaped_byte(std::string_view text, std::size_t at) noexcept
{
    // The caller keeps `at` inside the text, so the subtraction cannot wrap; fewer than three
    // bytes left, as in "%4", cannot hold an escape.
    if (text[at] != '%' || text.size() - at < 3)
        return -1;
    const int high = hex_value(text[at + 1]);
    const int low = hex_value(text[at + 2]);
    // "%2F" gives 2 * 16 + 15 = 47, the slash.
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

std::string ascii_lower(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), lower_char);
    return out;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept
{
    return std::ranges::equal(a, b, [](char x, char y) { return lower_char(x) == lower_char(y); });
}

std::string_view trim_ascii_space(std::string_view text) noexcept
{
    while (!text.empty() && is_ascii_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string percent_decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const int byte = escaped_byte(text, i); byte >= 0) {
            out += static_cast<char>(byte);
            // With the loop's own increment this passes all three bytes. Decoded bytes are not
            // scanned again, so "%2541" becomes "%41", not "A".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool has_malformed_percent_escape(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%' && escaped_byte(text, i) < 0)
            return true;
    return false;
}

} // namespace base
