#include "fetch/web_url.h"

#include "base/ascii_text.h"
#include "base/hex.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace fetch {
namespace {

using base::make_error;

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return base::hex_value(c) >= 0; }

enum class EncodeSet { c0, fragment, query, special_query, path, userinfo };

bool needs_encoding(unsigned char c, EncodeSet set)
{
    if (c < 0x20 || c >= 0x7F)
        return true;
    auto in = [c](std::string_view chars) { return chars.find(static_cast<char>(c)) != std::string_view::npos; };
    switch (set) {
    case EncodeSet::c0: return false;
    case EncodeSet::fragment: return in(" \"<>`");
    case EncodeSet::query: return in(" \"#<>");
    case EncodeSet::special_query: return in(" \"#<>'");
    case EncodeSet::path: return in(" \"#<>?^`{}");
    case EncodeSet::userinfo: return in(" \"#<>?^`{}/:;=@[\\]|");
    }
    return false;
}

std::string percent_encode(std::string_view text, EncodeSet set)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (needs_encoding(c, set)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool is_special_scheme(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

// ---- hosts ------------------------------------------------------------------

std::optional<std::uint64_t> ipv4_number(std::string_view part)
{
    if (part.empty())
        return std::nullopt;
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        radix = 8;
        part.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (char c : part) {
        int digit = radix == 16 ? base::hex_value(c) : (is_digit(c) ? c - '0' : -1);
        if (digit < 0 || digit >= radix)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull * 256)
            value = 0xFFFFFFFFull * 256;  // large enough to fail every range check
    }
    return value;
}

std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

bool ends_in_a_number(std::string_view host)
{
    auto parts = split(host, '.');
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_digit))
        return true;
    return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
           std::all_of(last.begin() + 2, last.end(), is_hex);
}

base::Result<std::string> parse_ipv4(std::string_view host)
{
    auto parts = split(host, '.');
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return make_error("invalid IPv4 address");
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto n = ipv4_number(part);
        if (!n)
            return make_error("invalid IPv4 address");
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255)
            return make_error("invalid IPv4 address");
    std::uint64_t limit = 1;
    for (std::size_t i = numbers.size(); i < 5; ++i)
        limit *= 256;
    if (numbers.back() >= limit)
        return make_error("invalid IPv4 address");
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        address += numbers[i] << (8 * (3 - i));
    return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

base::Result<std::string> parse_ipv6(std::string_view in)
{
    auto fail = [] { return make_error("invalid IPv6 address"); };
    std::array<std::uint16_t, 8> pieces{};
    int piece = 0;
    int compress = -1;
    std::size_t i = 0;
    if (i < in.size() && in[i] == ':') {
        if (in.size() < 2 || in[1] != ':')
            return fail();
        i += 2;
        compress = ++piece;
    }
    while (i < in.size()) {
        if (piece == 8)
            return fail();
        if (in[i] == ':') {
            if (compress != -1)
                return fail();
            ++i;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        int length = 0;
        while (length < 4 && i < in.size() && is_hex(in[i])) {
            value = value * 16 + static_cast<unsigned>(base::hex_value(in[i]));
            ++i;
            ++length;
        }
        if (i < in.size() && in[i] == '.') {
            if (length == 0)
                return fail();
            i -= static_cast<std::size_t>(length);
            if (piece > 6)
                return fail();
            int numbers_seen = 0;
            while (i < in.size()) {
                int ipv4_piece = -1;
                if (numbers_seen > 0) {
                    if (in[i] == '.' && numbers_seen < 4)
                        ++i;
                    else
                        return fail();
                }
                if (i >= in.size() || !is_digit(in[i]))
                    return fail();
                while (i < in.size() && is_digit(in[i])) {
                    int number = in[i] - '0';
                    if (ipv4_piece == -1)
                        ipv4_piece = number;
                    else if (ipv4_piece == 0)
                        return fail();
                    else
                        ipv4_piece = ipv4_piece * 10 + number;
                    if (ipv4_piece > 255)
                        return fail();
                    ++i;
                }
                pieces[piece] = static_cast<std::uint16_t>(pieces[piece] * 0x100 + ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4)
                    ++piece;
            }
            if (numbers_seen != 4)
                return fail();
            break;
        }
        if (i < in.size() && in[i] == ':') {
            ++i;
            if (i >= in.size())
                return fail();
        } else if (i < in.size()) {
            return fail();
        }
        pieces[piece++] = static_cast<std::uint16_t>(value);
    }
    if (compress != -1) {
        int swaps = piece - compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(pieces[piece], pieces[compress + swaps - 1]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return fail();
    }
    // Serialise, compressing the first longest run of two or more zeros.
    int best = -1, best_len = 1;
    for (int s = 0; s < 8;) {
        int e = s;
        while (e < 8 && pieces[e] == 0)
            ++e;
        if (e - s > best_len) {
            best = s;
            best_len = e - s;
        }
        s = e == s ? s + 1 : e;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "[";
    for (int p = 0; p < 8; ++p) {
        if (p == best) {
            out += p == 0 ? "::" : ":";
            p += best_len - 1;
            continue;
        }
        std::string digits;
        unsigned v = pieces[p];
        do {
            digits.insert(digits.begin(), kHex[v & 0xF]);
            v >>= 4;
        } while (v);
        out += digits;
        if (p != 7)
            out += ':';
    }
    return out + "]";
}

bool has_forbidden_host_char(std::string_view host, bool domain)
{
    for (unsigned char c : host) {
        if (std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17).find(static_cast<char>(c)) != std::string_view::npos)
            return true;
        if (domain && (c <= 0x1F || c == '%' || c == 0x7F))
            return true;
    }
    return false;
}

// UTS #46 with the options the URL Standard names: nontransitional, with the
// bidi and joiner checks, and without STD3 rules, hyphen checks or DNS
// lengths (so those errors are let through). ICU's processing validates the
// labels that are already ASCII as well, an "xn--" label among them.
const UIDNA* uts46()
{
    static const std::unique_ptr<UIDNA, decltype(&uidna_close)> idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* opened =
            uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
        return std::unique_ptr<UIDNA, decltype(&uidna_close)>(U_SUCCESS(status) ? opened : nullptr, uidna_close);
    }();
    return idna.get();
}

constexpr std::uint32_t kIgnoredIdnaErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                             UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                             UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

base::Result<std::string> domain_to_ascii(const std::string& domain)
{
    const UIDNA* idna = uts46();
    if (!idna)
        return make_error("the international domain name mapping is unavailable");
    // The first call measures, the second writes.
    std::string out;
    for (int call = 0; call < 2; ++call) {
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t length =
            uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<std::int32_t>(domain.size()), out.data(),
                                   static_cast<std::int32_t>(out.size()), &info, &status);
        if ((U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) || (info.errors & ~kIgnoredIdnaErrors) != 0)
            return make_error("invalid international domain name");
        out.resize(static_cast<std::size_t>(length));
    }
    return out;
}

struct Host {
    HostKind kind;
    std::string text;
};

base::Result<Host> parse_host(std::string_view input, bool special)
{
    if (!input.empty() && input.front() == '[') {
        if (input.back() != ']')
            return make_error("invalid IPv6 address");
        auto v6 = parse_ipv6(input.substr(1, input.size() - 2));
        if (!v6)
            return make_error(v6.error());
        return Host{HostKind::ipv6, *v6};
    }
    if (!special) {
        if (has_forbidden_host_char(input, false))
            return make_error("invalid domain character");
        if (input.empty())
            return Host{HostKind::empty, ""};
        return Host{HostKind::opaque, percent_encode(input, EncodeSet::c0)};
    }
    auto ascii = domain_to_ascii(base::percent_decode(input));
    if (!ascii)
        return make_error(ascii.error());
    if (ascii->empty())
        return make_error("empty host");
    if (has_forbidden_host_char(*ascii, true))
        return make_error("invalid domain character");
    if (ends_in_a_number(*ascii)) {
        auto v4 = parse_ipv4(*ascii);
        if (!v4)
            return make_error(v4.error());
        return Host{HostKind::ipv4, *v4};
    }
    return Host{HostKind::domain, *ascii};
}

// ---- the parser ---------------------------------------------------------------

bool is_single_dot(std::string_view s) { return s == "." || s == "%2e" || s == "%2E"; }

bool is_double_dot(std::string_view s)
{
    if (s.size() < 2 || s.size() > 6)
        return false;
    std::string l = base::ascii_lower(s);
    return l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

bool windows_drive_letter(std::string_view s) { return s.size() == 2 && is_alpha(s[0]) && (s[1] == ':' || s[1] == '|'); }

bool normalized_windows_drive_letter(std::string_view s) { return windows_drive_letter(s) && s[1] == ':'; }

// A drive letter that is the whole of what follows or ends at a delimiter.
bool starts_with_windows_drive_letter(std::string_view s)
{
    return s.size() >= 2 && windows_drive_letter(s.substr(0, 2)) &&
           (s.size() == 2 || std::string_view("/\\?#").find(s[2]) != std::string_view::npos);
}

class Parser {
public:
    Parser(std::string input, const WebUrl* base) : in_(std::move(input)), base_(base) {}

    base::Result<WebUrl> run();

private:
    bool at_end() const { return pos_ >= in_.size(); }
    char c() const { return in_[pos_]; }
    bool slash() const { return !at_end() && (c() == '/' || (url_.special() && c() == '\\')); }
    std::string_view rest() const { return std::string_view(in_).substr(pos_); }

    base::Result<bool> authority();
    void path();
    void opaque_path();
    void query_and_fragment();
    void fragment_only();
    base::Result<bool> relative();
    base::Result<bool> file();
    base::Result<bool> file_host();
    void shorten_path();
    void copy_base_authority();

    std::string in_;
    const WebUrl* base_;
    std::size_t pos_ = 0;
    WebUrl url_;
};

void Parser::shorten_path()
{
    if (url_.scheme == "file" && url_.segments.size() == 1 && normalized_windows_drive_letter(url_.segments[0]))
        return;
    if (!url_.segments.empty())
        url_.segments.pop_back();
}

void Parser::copy_base_authority()
{
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host_kind = base_->host_kind;
    url_.host = base_->host;
    url_.port = base_->port;
}

base::Result<bool> Parser::authority()
{
    std::size_t end = pos_;
    while (end < in_.size() && in_[end] != '/' && in_[end] != '?' && in_[end] != '#' &&
           !(url_.special() && in_[end] == '\\'))
        ++end;
    std::string_view auth = std::string_view(in_).substr(pos_, end - pos_);
    pos_ = end;
    std::size_t at = auth.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view userinfo = auth.substr(0, at);
        std::size_t colon = userinfo.find(':');
        url_.username = percent_encode(userinfo.substr(0, colon), EncodeSet::userinfo);
        if (colon != std::string_view::npos)
            url_.password = percent_encode(userinfo.substr(colon + 1), EncodeSet::userinfo);
        auth.remove_prefix(at + 1);
        if (auth.empty())
            return make_error("empty host");
    }
    // The port starts at the first colon outside brackets.
    std::size_t colon = std::string_view::npos;
    bool in_brackets = false;
    for (std::size_t i = 0; i < auth.size(); ++i) {
        if (auth[i] == '[')
            in_brackets = true;
        else if (auth[i] == ']')
            in_brackets = false;
        else if (auth[i] == ':' && !in_brackets) {
            colon = i;
            break;
        }
    }
    std::string_view host_text = auth.substr(0, colon);
    // Only a non-special address may go without a host, and then without a port too.
    if (host_text.empty() && (url_.special() || colon != std::string_view::npos))
        return make_error("empty host");
    auto host = parse_host(host_text, url_.special());
    if (!host)
        return make_error(host.error());
    url_.host_kind = host->kind;
    url_.host = host->text;
    if (colon != std::string_view::npos) {
        std::string_view digits = auth.substr(colon + 1);
        if (!std::all_of(digits.begin(), digits.end(), is_digit))
            return make_error("invalid port number");
        if (!digits.empty()) {
            std::size_t first = digits.find_first_not_of('0');
            std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
            if (significant.size() > 5 || std::strtoul(std::string(significant).c_str(), nullptr, 10) > 65535)
                return make_error("invalid port number");
            auto port = static_cast<std::uint16_t>(std::strtoul(std::string(significant).c_str(), nullptr, 10));
            if (default_port(url_.scheme) != port)
                url_.port = port;
        }
    }
    return true;
}

void Parser::path()
{
    // Segments of the path, up to the query or the fragment.
    for (;;) {
        std::size_t end = pos_;
        while (end < in_.size() && in_[end] != '/' && in_[end] != '?' && in_[end] != '#' &&
               !(url_.special() && in_[end] == '\\'))
            ++end;
        std::string_view segment = std::string_view(in_).substr(pos_, end - pos_);
        pos_ = end;
        bool last = at_end() || c() == '?' || c() == '#';
        if (is_double_dot(segment)) {
            shorten_path();
            if (last)
                url_.segments.emplace_back();
        } else if (is_single_dot(segment)) {
            if (last)
                url_.segments.emplace_back();
        } else {
            std::string encoded = percent_encode(segment, EncodeSet::path);
            if (url_.scheme == "file" && url_.segments.empty() && windows_drive_letter(encoded))
                encoded[1] = ':';
            url_.segments.push_back(std::move(encoded));
        }
        if (last)
            return;
        ++pos_;  // the slash
    }
}

void Parser::opaque_path()
{
    url_.opaque_path = true;
    std::size_t end = pos_;
    while (end < in_.size() && in_[end] != '?' && in_[end] != '#')
        ++end;
    url_.opaque = percent_encode(std::string_view(in_).substr(pos_, end - pos_), EncodeSet::c0);
    pos_ = end;
}

void Parser::fragment_only()
{
    url_.fragment = percent_encode(rest().substr(1), EncodeSet::fragment);
    pos_ = in_.size();
}

void Parser::query_and_fragment()
{
    if (!at_end() && c() == '?') {
        std::size_t end = in_.find('#', pos_);
        if (end == std::string::npos)
            end = in_.size();
        url_.query = percent_encode(std::string_view(in_).substr(pos_ + 1, end - pos_ - 1),
                                    url_.special() ? EncodeSet::special_query : EncodeSet::query);
        pos_ = end;
    }
    if (!at_end() && c() == '#')
        fragment_only();
}

base::Result<bool> Parser::relative()
{
    url_.scheme = base_->scheme;
    if (slash()) {
        ++pos_;
        if (slash()) {
            ++pos_;
            if (url_.special())
                while (slash())
                    ++pos_;
            auto ok = authority();
            if (!ok)
                return ok;
            if (slash())
                ++pos_;
            path();
            return true;
        }
        copy_base_authority();
        path();
        return true;
    }
    copy_base_authority();
    url_.segments = base_->segments;
    if (at_end()) {
        url_.query = base_->query;
        return true;
    }
    if (c() == '?')
        return true;
    if (c() == '#') {
        url_.query = base_->query;
        return true;
    }
    shorten_path();
    path();
    return true;
}

// A file address takes no credentials and no port, keeps a drive letter where
// a host would be in the path, and a relative reference against a file base
// keeps the base's host and drive.
base::Result<bool> Parser::file()
{
    url_.scheme = "file";
    url_.host_kind = HostKind::empty;
    const bool file_base = base_ && base_->scheme == "file";
    if (slash()) {
        ++pos_;
        if (slash()) {
            ++pos_;
            auto ok = file_host();
            if (!ok)
                return ok;
            if (slash())
                ++pos_;
        } else if (file_base) {
            url_.host_kind = base_->host_kind;
            url_.host = base_->host;
            if (!starts_with_windows_drive_letter(rest()) && !base_->segments.empty() &&
                normalized_windows_drive_letter(base_->segments[0]))
                url_.segments.push_back(base_->segments[0]);
        }
        path();
        return true;
    }
    if (file_base) {
        url_.host_kind = base_->host_kind;
        url_.host = base_->host;
        url_.segments = base_->segments;
        url_.query = base_->query;
        if (at_end() || c() == '?' || c() == '#')
            return true;
        url_.query.reset();
        if (starts_with_windows_drive_letter(rest()))
            url_.segments.clear();
        else
            shorten_path();
    }
    path();
    return true;
}

base::Result<bool> Parser::file_host()
{
    std::size_t end = pos_;
    while (end < in_.size() && std::string_view("/\\?#").find(in_[end]) == std::string_view::npos)
        ++end;
    std::string_view text = std::string_view(in_).substr(pos_, end - pos_);
    // "file://C:/x" names a drive, not a host: the letter starts the path.
    if (windows_drive_letter(text))
        return true;
    pos_ = end;
    if (text.empty())
        return true;
    auto host = parse_host(text, true);
    if (!host)
        return make_error(host.error());
    if (host->text != "localhost") {
        url_.host_kind = host->kind;
        url_.host = host->text;
    }
    return true;
}

base::Result<WebUrl> Parser::run()
{
    // Leading and trailing C0 controls and spaces go, and tabs and newlines anywhere.
    std::size_t first = 0, last = in_.size();
    while (first < last && static_cast<unsigned char>(in_[first]) <= 0x20)
        ++first;
    while (last > first && static_cast<unsigned char>(in_[last - 1]) <= 0x20)
        --last;
    in_ = in_.substr(first, last - first);
    std::erase_if(in_, [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; });

    std::size_t colon = std::string::npos;
    if (!in_.empty() && is_alpha(in_[0])) {
        std::size_t i = 1;
        while (i < in_.size() && (is_alpha(in_[i]) || is_digit(in_[i]) || in_[i] == '+' || in_[i] == '-' ||
                                  in_[i] == '.'))
            ++i;
        if (i < in_.size() && in_[i] == ':')
            colon = i;
    }
    if (colon == std::string::npos) {
        if (!base_)
            return make_error("relative URL without a base");
        if (base_->opaque_path) {
            if (in_.empty() || in_[0] != '#')
                return make_error("relative URL with a cannot-be-a-base base");
            url_ = *base_;
            fragment_only();
            return url_;
        }
        auto ok = base_->scheme == "file" ? file() : relative();
        if (!ok)
            return make_error(ok.error());
        query_and_fragment();
        return url_;
    }
    url_.scheme = base::ascii_lower(in_.substr(0, colon));
    pos_ = colon + 1;
    if (url_.special()) {
        if (url_.scheme == "file") {
            auto ok = file();
            if (!ok)
                return make_error(ok.error());
        } else if (base_ && base_->scheme == url_.scheme && !rest().starts_with("//")) {
            auto ok = relative();
            if (!ok)
                return make_error(ok.error());
        } else {
            while (slash())
                ++pos_;
            auto ok = authority();
            if (!ok)
                return make_error(ok.error());
            if (slash())
                ++pos_;
            path();
        }
    } else if (rest().starts_with("//")) {
        pos_ += 2;
        auto ok = authority();
        if (!ok)
            return make_error(ok.error());
        if (!at_end() && c() == '/') {
            ++pos_;
            path();
        }
    } else if (!at_end() && c() == '/') {
        ++pos_;
        path();
    } else {
        opaque_path();
    }
    query_and_fragment();
    return url_;
}

} // namespace

std::optional<std::uint16_t> default_port(std::string_view scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return std::nullopt;
}

bool WebUrl::special() const { return is_special_scheme(scheme); }

std::string WebUrl::path() const
{
    if (opaque_path)
        return opaque;
    std::string out;
    for (const auto& s : segments)
        out += "/" + s;
    return out;
}

std::string WebUrl::without_fragment() const
{
    std::string out = scheme + ":";
    if (host_kind != HostKind::none) {
        out += "//";
        if (!username.empty() || !password.empty()) {
            out += username;
            if (!password.empty())
                out += ":" + password;
            out += "@";
        }
        out += host;
        if (port)
            out += ":" + std::to_string(*port);
    } else if (!opaque_path && segments.size() > 1 && segments[0].empty()) {
        out += "/.";  // so that the path cannot read as an authority
    }
    out += path();
    if (query)
        out += "?" + *query;
    return out;
}

std::string WebUrl::href() const { return without_fragment() + (fragment ? "#" + *fragment : ""); }

std::string WebUrl::redacted() const
{
    std::string out = scheme + ":";
    if (host_kind != HostKind::none) {
        out += "//" + host;
        if (port)
            out += ":" + std::to_string(*port);
    }
    return out + path();
}

std::uint16_t WebUrl::effective_port() const { return port ? *port : default_port(scheme).value_or(0); }

std::string WebUrl::bare_host() const
{
    if (host_kind == HostKind::ipv6)
        return host.substr(1, host.size() - 2);
    return host;
}

std::string WebUrl::origin() const { return scheme + "://" + host + ":" + std::to_string(effective_port()); }

base::Result<WebUrl> parse_web_url(std::string_view input, const WebUrl* base)
{
    return Parser(std::string(input), base).run();
}

} // namespace fetch
