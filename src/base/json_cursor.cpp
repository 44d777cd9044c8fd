/*
 * Reads JSON text through a single byte position that moves forward as tokens are consumed. The
 * private readers for words, numbers and strings check the syntax; wrong_type() uses them to
 * describe an unexpected value, and skip_value() to pass over a whole one. Each failure is
 * returned at once with the cursor left where reading stopped, because error positions are
 * computed from that offset. Most methods expect the cursor on the first byte of their token, so
 * callers skip white space and test for the end first.
 */
#include "base/json_cursor.h"

#include "base/debug_text.h"
#include "base/hex.h"
#include "base/json_escape.h"
#include "base/json_mismatch.h"
#include "base/text_position.h"
#include "base/utf8.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace base::json {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether an out-of-range decimal is too large (true) or too small (false)
// for a double: its decimal exponent decides.
bool overflows(std::string_view token)
{
    // `magnitude` becomes the decimal exponent of the first nonzero digit, plus one. Digits before
    // the point raise it once a nonzero one is seen, and zeros right after the point lower it:
    // "123.4" gives 3, "0.001" gives -2.
    std::size_t i = token.starts_with('-') ? 1 : 0;
    long magnitude = 0;
    bool seen_nonzero = false;
    for (; i < token.size() && (is_digit(token[i]) || token[i] == '.'); ++i) {
        if (token[i] == '.')
            continue;
        if (token[i] != '0')
            seen_nonzero = true;
        if (seen_nonzero && token.find('.') > i)
            ++magnitude;
        else if (!seen_nonzero && token.find('.') < i)
            --magnitude;
    }
    if (i < token.size()) {
        long exponent = 0;
        // from_chars accepts a minus sign but no plus sign, so a '+' is stepped over along with
        // the 'e'.
        std::from_chars(token.data() + i + (token[i + 1] == '+' ? 2 : 1), token.data() + token.size(), exponent);
        magnitude += exponent;
    }
    return magnitude > 0;
}

std::string float_text(double value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, end);
    // The shortest form of 5.0 is "5", which would read as an integer in a message, so it becomes
    // "5.0"; "1e+30" already shows its kind. The 'n' keeps "inf" and "nan" as they are.
    if (text.find_first_of(".en") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace

std::string_view kind_name(ValueKind kind)
{
    switch (kind) {
    case ValueKind::string: return "string";
    case ValueKind::integer: return "integer";
    case ValueKind::floating_point: return "floating point";
    case ValueKind::boolean: return "boolean";
    case ValueKind::null: return "null";
    case ValueKind::sequence: return "sequence";
    case ValueKind::map: return "map";
    case ValueKind::none: break;
    }
    return "no value";
}

ValueKind Cursor::kind_of() const
{
    if (at_end())
        return ValueKind::none;
    // The first byte alone decides every kind but the numbers, so `t` counts as a boolean even if
    // "true" does not follow; the reader that consumes the value finds that out.
    switch (peek()) {
    case '"': return ValueKind::string;
    case '{': return ValueKind::map;
    case '[': return ValueKind::sequence;
    case 't':
    case 'f': return ValueKind::boolean;
    case 'n': return ValueKind::null;
    default: break;
    }
    if (peek() != '-' && !is_digit(peek()))
        return ValueKind::none;
    // Looks ahead without moving the cursor and stops at the first byte that is no digit: "12.5"
    // is floating point, "12," an integer.
    for (std::size_t i = pos_ + 1; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c == '.' || c == 'e' || c == 'E')
            return ValueKind::floating_point;
        if (!is_digit(c))
            break;
    }
    return ValueKind::integer;
}

Failure Cursor::close_or_fail_at_end(char close, std::string_view eof, bool& closed)
{
    skip_whitespace();
    if (at_end())
        return stopped(std::string(eof));
    // `closed` is set only when there was a byte to look at; after a failure the caller's value is
    // unchanged.
    closed = peek() == close;
    if (closed)
        advance();
    return std::nullopt;
}

std::string ReadError::text(std::string_view source) const
{
    auto where = base::text_position(source, counted);
    return reason + " at line " + std::to_string(where.line) + " column " + std::to_string(where.before);
}

void Cursor::skip_whitespace()
{
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
        advance();
}

ReadError Cursor::stopped(std::string reason) const
{
    // The offending byte is included in the count: a cursor at offset 3 gives 4. At the end there
    // is no such byte, so the count is the text's length.
    return ReadError{std::move(reason), at_end() ? text_.size() : pos_ + 1};
}

ReadError Cursor::after_read(std::string reason) const { return ReadError{std::move(reason), pos_}; }

Failure Cursor::read_hex4(unsigned& unit)
{
    unit = 0;
    for (int k = 0; k < 4; ++k) {
        if (at_end())
            return stopped("EOF while parsing a string");
        int v = base::hex_value(peek());
        if (v < 0)
            return stopped("invalid escape");
        // Each digit shifts the earlier ones up by four bits: "00e9" ends as 14 * 16 + 9 = 233.
        unit = unit * 16 + static_cast<unsigned>(v);
        advance();
    }
    return std::nullopt;
}

Failure Cursor::read_escape(std::string& out)
{
    if (at_end())
        return stopped("EOF while parsing a string");
    char c = peek();
    if (auto simple = base::json_simple_escape(c)) {
        out += *simple;
        advance();
        return std::nullopt;
    }
    switch (c) {
    case 'u': {
        advance();
        unsigned unit = 0;
        if (auto e = read_hex4(unit))
            return e;
        // A low surrogate cannot come first. The whole escape has been read by now, so the error
        // counts all four digits.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return after_read("lone leading surrogate in hex escape");
        // Outside the surrogate range the unit is a complete code point and needs no second
        // escape.
        if (unit < 0xD800 || unit > 0xDBFF) {
            base::append_utf8(out, unit);
            return std::nullopt;
        }
        if (at_end())
            return stopped("EOF while parsing a string");
        if (peek() != '\\' || pos_ + 1 >= text_.size() || text_[pos_ + 1] != 'u')
            return stopped("unexpected end of hex escape");
        pos_ += 2;
        unsigned low = 0;
        if (auto e = read_hex4(low))
            return e;
        if (low < 0xDC00 || low > 0xDFFF)
            return after_read("lone leading surrogate in hex escape");
        // Each surrogate carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        base::append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        return std::nullopt;
    }
    default:
        return stopped("invalid escape");
    }
    advance();
    return std::nullopt;
}

Failure Cursor::read_string(std::string& out)
{
    // Steps over the opening quote without checking it. The text is appended to `out`, so a caller
    // reusing a buffer must clear it first.
    advance();
    for (;;) {
        std::size_t run = pos_;
        // Ordinary bytes are copied a run at a time. The unsigned cast matters: where char is
        // signed, UTF-8 bytes would be negative and be taken for control characters.
        while (run < text_.size() && text_[run] != '"' && text_[run] != '\\' &&
               static_cast<unsigned char>(text_[run]) >= 0x20)
            ++run;
        out.append(text_.substr(pos_, run - pos_));
        pos_ = run;
        if (at_end())
            return stopped("EOF while parsing a string");
        char c = peek();
        if (c == '"') {
            advance();
            return std::nullopt;
        }
        if (c != '\\')
            return stopped("control character (\\u0000-\\u001F) found while parsing a string");
        advance();
        if (auto e = read_escape(out))
            return e;
    }
}

Failure Cursor::read_word(std::string_view word)
{
    // What follows the word is not examined: after "nullx" the cursor stands on the x, for the
    // caller to reject.
    for (char expected : word) {
        if (at_end())
            return stopped("EOF while parsing a value");
        if (peek() != expected)
            return stopped("expected ident");
        advance();
    }
    return std::nullopt;
}

Failure Cursor::read_number(std::string& found)
{
    const std::size_t start = pos_;
    bool integral = true;
    if (peek() == '-')
        advance();
    if (at_end())
        return stopped("EOF while parsing a value");
    if (peek() == '0') {
        advance();
        // JSON allows no leading zeros, so "01" fails at the 1, while "0", "0.5" and "0e1" go on.
        if (!at_end() && is_digit(peek()))
            return stopped("invalid number");
    } else if (is_digit(peek())) {
        while (!at_end() && is_digit(peek()))
            advance();
    } else {
        return stopped("invalid number");
    }
    // A fraction and an exponent each need at least one digit, so "1." and "1e+" fail here.
    auto digits = [&]() -> Failure {
        if (at_end())
            return stopped("EOF while parsing a value");
        if (!is_digit(peek()))
            return stopped("invalid number");
        while (!at_end() && is_digit(peek()))
            advance();
        return std::nullopt;
    };
    if (!at_end() && peek() == '.') {
        integral = false;
        advance();
        if (auto e = digits())
            return e;
    }
    if (!at_end() && (peek() == 'e' || peek() == 'E')) {
        integral = false;
        advance();
        if (!at_end() && (peek() == '+' || peek() == '-'))
            advance();
        if (auto e = digits())
            return e;
    }
    const std::string_view token = text_.substr(start, pos_ - start);
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (integral) {
        if (token.starts_with('-')) {
            std::int64_t v = 0;
            auto r = std::from_chars(first, last, v);
            // "-0" is deliberately not accepted as an integer; it falls through to the double and
            // is described as `-0.0`, keeping its sign.
            if (r.ec == std::errc() && v != 0) {
                found = "integer `" + std::to_string(v) + "`";
                return std::nullopt;
            }
        } else {
            std::uint64_t v = 0;
            // An integer too large for 64 bits also falls through and is described as floating
            // point.
            if (std::from_chars(first, last, v).ec == std::errc()) {
                found = "integer `" + std::to_string(v) + "`";
                return std::nullopt;
            }
        }
    }
    double value = 0;
    auto r = std::from_chars(first, last, value);
    // The parse leaves `value` unset when out of range, so a number that gets past the check is
    // described as a signed zero.
    if (r.ec == std::errc::result_out_of_range) {
        if (range_ == NumberRange::checked && overflows(token))
            return after_read("number out of range");
        value = token.starts_with('-') ? -0.0 : 0.0;
    }
    found = "floating point `" + float_text(value) + "`";
    return std::nullopt;
}

Failure Cursor::read_null(bool& was_null)
{
    skip_whitespace();
    if (at_end())
        return stopped("EOF while parsing a value");
    // The first byte commits the choice: "nope" is not left in place as some other value but fails
    // as a misspelt null.
    was_null = peek() == 'n';
    return was_null ? read_word("null") : std::nullopt;
}

ReadError Cursor::wrong_type(std::string_view expected)
{
    skip_whitespace();
    if (at_end())
        return stopped("EOF while parsing a value");
    const ValueKind kind = kind_of();
    std::string found(kind_name(kind));
    Failure failure;
    switch (kind) {
    case ValueKind::null: failure = read_word("null"); break;
    case ValueKind::boolean: {
        // Must be taken before read_word() moves the cursor off the first letter.
        const bool value = peek() == 't';
        failure = read_word(value ? "true" : "false");
        found += value ? " `true`" : " `false`";
        break;
    }
    case ValueKind::string: {
        std::string text;
        failure = read_string(text);
        found += " " + base::quoted(text);
        break;
    }
    case ValueKind::sequence:
    // The cursor stays on the bracket, so the error counts the bytes before it.
    case ValueKind::map: break;
    case ValueKind::integer:
    case ValueKind::floating_point: failure = read_number(found); break;
    case ValueKind::none: return stopped("expected value");
    }
    // A malformed value reports its syntax error rather than the type mismatch.
    if (failure)
        return *failure;
    return after_read(mismatched_type(found, expected));
}

Failure Cursor::skip_value()
{
    // Open containers, innermost last: '{' or '['.
    std::vector<char> open;
    std::string scratch;
    for (;;) {
        // A value is expected here.
        skip_whitespace();
        if (at_end())
            return stopped("EOF while parsing a value");
        bool opened = false;
        switch (peek()) {
        case '{':
        case '[': {
            const char bracket = peek();
            const char close = bracket == '{' ? '}' : ']';
            advance();
            skip_whitespace();
            if (at_end())
                return stopped(bracket == '{' ? "EOF while parsing an object" : "EOF while parsing a list");
            // An empty container is a finished value: nothing is pushed and `opened` stays false,
            // so the loop below looks at what encloses it.
            if (peek() == close) {
                advance();
                break;
            }
            open.push_back(bracket);
            opened = true;
            break;
        }
        case '"':
            scratch.clear();
            if (auto e = read_string(scratch))
                return e;
            break;
        case 'n': if (auto e = read_word("null")) return e; break;
        case 't': if (auto e = read_word("true")) return e; break;
        case 'f': if (auto e = read_word("false")) return e; break;
        default:
            if (peek() != '-' && !is_digit(peek()))
                return stopped("expected value");
            scratch.clear();
            // Numbers are parsed as well as passed over, so with NumberRange::checked a skipped
            // 1e999 still fails.
            if (auto e = read_number(scratch))
                return e;
        }
        // After a value (or at the first member of a container just opened):
        // close finished containers, step over commas, stop at the next value.
        bool need_key = opened && open.back() == '{';
        while (!need_key && !opened) {
            if (open.empty())
                return std::nullopt;
            const bool object = open.back() == '{';
            skip_whitespace();
            if (at_end())
                return stopped(object ? "EOF while parsing an object" : "EOF while parsing a list");
            if (peek() == (object ? '}' : ']')) {
                advance();
                open.pop_back();
                // The closed container is itself a finished value of the one around it. In [[1]]
                // the first ']' pops the inner list, the second the outer, and the empty stack
                // then ends the skip.
                continue;
            }
            if (peek() != ',')
                return stopped(object ? "expected `,` or `}`" : "expected `,` or `]`");
            advance();
            skip_whitespace();
            if (at_end())
                return stopped("EOF while parsing a value");
            // A closing bracket straight after a comma is rejected here; otherwise "[1,]" would be
            // reported as a missing value.
            if (peek() == (object ? '}' : ']'))
                return stopped("trailing comma");
            need_key = object;
            break;
        }
        if (need_key) {
            // White space has already been skipped and the end ruled out, either after the opening
            // brace or after the comma, so peek() is valid.
            if (peek() != '"')
                return stopped("key must be a string");
            scratch.clear();
            if (auto e = read_string(scratch))
                return e;
            skip_whitespace();
            if (at_end())
                return stopped("EOF while parsing an object");
            if (peek() != ':')
                return stopped("expected `:`");
            advance();
        }
    }
}

} // namespace base::json
