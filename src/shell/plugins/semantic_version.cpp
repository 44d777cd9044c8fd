/*
 * Parses semantic versions strictly and orders them. Parsing takes the text apart from the right:
 * the build part is checked and dropped, the pre-release is split into identifiers, and what
 * remains must be exactly three numbers. Comparison relies on the parser's checks, above all on
 * numeric identifiers having no leading zeros, so a version filled in by other code has to keep to
 * them.
 */
#include "shell/plugins/semantic_version.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace shell::plugins {
namespace {

bool all_digits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifier_chars(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// A number without leading zeros that fits.
bool parse_number(std::string_view s, std::uint64_t& out)
{
    if (!all_digits(s) || (s.size() > 1 && s[0] == '0'))
        return false;
    // A number too large for 64 bits comes back as an error, not as a wrapped value.
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and the parser's checks then refuse the
// empty one.
std::vector<std::string_view> split_dots(std::string_view s)
{
    std::vector<std::string_view> parts;
    for (;;) {
        auto dot = s.find('.');
        parts.push_back(s.substr(0, dot));
        if (dot == std::string_view::npos)
            return parts;
        s.remove_prefix(dot + 1);
    }
}

std::strong_ordering compare_identifiers(const std::string& a, const std::string& b)
{
    const bool a_numeric = all_digits(a), b_numeric = all_digits(b);
    // Without leading zeros the longer number is the larger, and equal lengths compare digit by
    // digit. "9" has one digit and "10" has two, so 9 comes first, where a plain text comparison
    // would put it last.
    if (a_numeric && b_numeric)
        return a.size() != b.size() ? a.size() <=> b.size() : a.compare(b) <=> 0;
    if (a_numeric != b_numeric)
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

} // namespace

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const
{
    if (auto c = std::tie(major, minor, patch) <=> std::tie(other.major, other.minor, other.patch); c != 0)
        return c;
    // A release comes after its pre-releases.
    if (pre_release.empty() != other.pre_release.empty())
        return pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    // The first identifier that differs decides. If none does, the shorter list comes first:
    // 1.0.0-alpha before 1.0.0-alpha.1.
    for (std::size_t i = 0; i < pre_release.size() && i < other.pre_release.size(); ++i)
        if (auto c = compare_identifiers(pre_release[i], other.pre_release[i]); c != 0)
            return c;
    return pre_release.size() <=> other.pre_release.size();
}

base::Result<SemanticVersion> parse_semantic_version(std::string_view text)
{
    auto refused = [&] { return base::make_error("\"" + std::string(text) + "\" is not a semantic version"); };
    std::string_view rest = text;
    // The build part is cut off first because it may itself contain "-": "1.0.0+a-b" has no
    // pre-release.
    if (auto plus = rest.find('+'); plus != std::string_view::npos) {
        for (auto part : split_dots(rest.substr(plus + 1)))
            if (!identifier_chars(part))
                return refused();
        rest = rest.substr(0, plus);
    }
    SemanticVersion version;
    if (auto dash = rest.find('-'); dash != std::string_view::npos) {
        for (auto part : split_dots(rest.substr(dash + 1))) {
            std::uint64_t unused;
            // An identifier made of digits must also pass as a number, which refuses "01"; "0a" is
            // not all digits and passes.
            if (!identifier_chars(part) || (all_digits(part) && !parse_number(part, unused)))
                return refused();
            version.pre_release.emplace_back(part);
        }
        rest = rest.substr(0, dash);
    }
    auto core = split_dots(rest);
    if (core.size() != 3 || !parse_number(core[0], version.major) || !parse_number(core[1], version.minor) ||
        !parse_number(core[2], version.patch))
        return refused();
    return version;
}

} // namespace shell::plugins
