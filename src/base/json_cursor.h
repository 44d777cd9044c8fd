// The one position-keeping JSON reader: a byte cursor over JSON text for the
// hand-written readers (the request options, the abort payload, config.json
// and its validity check), whose error texts and positions are part of their
// interfaces. Its own syntax errors read "<reason> at line <L> column <C>",
// counted in bytes; a reader with messages of its own words its type errors
// from kind_of() and offset(). Nothing here builds a document; each reader
// takes the values it knows and skips the rest.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace base::json {

struct ReadError {
    std::string reason;
    std::size_t counted = 0;  // the bytes that the line and column count

    // "<reason> at line <L> column <C>".
    std::string text(std::string_view source) const;
};

using Failure = std::optional<ReadError>;

// The kinds of value as the readers' messages name them (kind_name()).
enum class ValueKind { string, integer, floating_point, boolean, null, sequence, map, none };

// "string", "integer", "floating point", "boolean", "null", "sequence", "map".
std::string_view kind_name(ValueKind kind);

// Whether a number too large for a double is an error ("number out of range")
// or only has to be well-formed, as for a file checked to be one JSON value.
enum class NumberRange { checked, unchecked };

class Cursor {
public:
    explicit Cursor(std::string_view text, NumberRange range = NumberRange::checked) : text_(text), range_(range) {}

    void skip_whitespace();
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    void advance() { ++pos_; }
    std::string_view source() const { return text_; }
    // The byte the cursor stands on.
    std::size_t offset() const { return pos_; }
    // The kind of the value that starts here (white space not skipped); a
    // number counts as floating point when it has a fraction or an exponent.
    ValueKind kind_of() const;

    // An error at the byte where reading stopped (or at the end of the text).
    ReadError stopped(std::string reason) const;
    // An error counted over every byte read so far.
    ReadError after_read(std::string reason) const;

    // Skips white space; at the end of the text answers the failure `eof`,
    // else takes `close` when it stands there and sets `closed`.
    Failure close_or_fail_at_end(char close, std::string_view eof, bool& closed);

    // At a quotation mark: reads the text, escapes resolved.
    Failure read_string(std::string& out);
    // Skips white space and one value of any kind, nested to any depth.
    Failure skip_value();
    // Skips white space, then reads `null` (true) or leaves a non-null value
    // in place (false).
    Failure read_null(bool& was_null);
    // For a value standing where `expected` was wanted: reads it (an array or
    // an object is not entered) and answers the type error, or the syntax
    // error met on the way.
    ReadError wrong_type(std::string_view expected);

private:
    Failure read_word(std::string_view word);
    Failure read_number(std::string& found);
    Failure read_escape(std::string& out);
    Failure read_hex4(unsigned& unit);

    std::string_view text_;
    NumberRange range_;
    std::size_t pos_ = 0;
};

namespace detail {

template <typename OnKey>
Failure call_on_key(OnKey& on_key, const std::string& key, std::size_t key_at)
{
    if constexpr (std::is_invocable_v<OnKey&, const std::string&, std::size_t>)
        return on_key(key, key_at);
    else
        return on_key(key);
}

} // namespace detail

// Reads the object at the cursor. For each member: `on_key(key)` right after
// the key and the white space behind it, before the colon (or
// `on_key(key, offset)` with the offset of the key's opening quote);
// `on_value(key)` after the colon, to read or skip the value.
template <typename OnKey, typename OnValue>
Failure read_object(Cursor& c, OnKey on_key, OnValue on_value)
{
    c.advance();
    bool closed = false;
    if (auto e = c.close_or_fail_at_end('}', "EOF while parsing an object", closed); e || closed)
        return e;
    for (;;) {
        if (c.peek() != '"')
            return c.stopped("key must be a string");
        const std::size_t key_at = c.offset();
        std::string key;
        if (auto e = c.read_string(key))
            return e;
        c.skip_whitespace();
        if (auto e = detail::call_on_key(on_key, key, key_at))
            return e;
        if (c.at_end())
            return c.stopped("EOF while parsing an object");
        if (c.peek() != ':')
            return c.stopped("expected `:`");
        c.advance();
        if (auto e = on_value(key))
            return e;
        if (auto e = c.close_or_fail_at_end('}', "EOF while parsing an object", closed); e || closed)
            return e;
        if (c.peek() != ',')
            return c.stopped("expected `,` or `}`");
        c.advance();
        c.skip_whitespace();
        if (c.at_end())
            return c.stopped("EOF while parsing a value");
        if (c.peek() == '}')
            return c.stopped("trailing comma");
    }
}

} // namespace base::json
