#include "fetch/fetch_options.h"

#include "base/json_cursor.h"

namespace fetch {
namespace {

using base::json::Cursor;
using base::json::Failure;

Failure read_optional_text(Cursor& c, std::optional<std::string>& out)
{
    bool was_null = false;
    if (auto e = c.read_null(was_null))
        return e;
    if (was_null) {
        out.reset();
        return std::nullopt;
    }
    if (c.peek() != '"')
        return c.wrong_type("a string");
    std::string text;
    if (auto e = c.read_string(text))
        return e;
    out = std::move(text);
    return std::nullopt;
}

Failure read_headers(Cursor& c, std::unordered_map<std::string, std::string>& out)
{
    c.skip_whitespace();
    if (c.at_end() || c.peek() != '{')
        return c.wrong_type("a map");
    return base::json::read_object(
        c, [](const std::string&) -> Failure { return std::nullopt; },
        [&](const std::string& name) -> Failure {
            c.skip_whitespace();
            if (c.at_end() || c.peek() != '"')
                return c.wrong_type("a string");
            std::string value;
            if (auto e = c.read_string(value))
                return e;
            out.insert_or_assign(name, std::move(value));
            return std::nullopt;
        });
}

enum Member { kMethod, kHeaders, kBody, kUnknown };

Member member_named(const std::string& key)
{
    if (key == "method")
        return kMethod;
    if (key == "headers")
        return kHeaders;
    if (key == "body")
        return kBody;
    return kUnknown;
}

Failure read_member(Cursor& c, Member member, FetchOptions& options)
{
    switch (member) {
    case kMethod: return read_optional_text(c, options.method);
    case kHeaders: return read_headers(c, options.headers);
    case kBody: return read_optional_text(c, options.body);
    case kUnknown: break;
    }
    return c.skip_value();
}

Failure read_object_form(Cursor& c, FetchOptions& options)
{
    bool given[3] = {false, false, false};
    static constexpr const char* kNames[] = {"method", "headers", "body"};
    return base::json::read_object(
        c,
        [&](const std::string& key) -> Failure {
            Member m = member_named(key);
            if (m == kUnknown)
                return std::nullopt;
            if (given[m])
                return c.after_read(std::string("duplicate field `") + kNames[m] + "`");
            given[m] = true;
            return std::nullopt;
        },
        [&](const std::string& key) { return read_member(c, member_named(key), options); });
}

Failure read_array_form(Cursor& c, FetchOptions& options)
{
    c.advance();
    bool closed = false;
    if (auto e = c.close_or_fail_at_end(']', "EOF while parsing a list", closed); e || closed)
        return e;
    for (Member m : {kMethod, kHeaders, kBody}) {
        if (auto e = read_member(c, m, options))
            return e;
        if (auto e = c.close_or_fail_at_end(']', "EOF while parsing a list", closed); e || closed)
            return e;
        if (m == kBody)
            break;
        if (c.peek() != ',')
            return c.stopped("expected `,` or `]`");
        c.advance();
        c.skip_whitespace();
        if (c.at_end())
            return c.stopped("EOF while parsing a value");
        if (c.peek() == ']')
            return c.stopped("trailing comma");
    }
    // Only the closing bracket may follow the third element.
    if (c.peek() == ',') {
        c.advance();
        c.skip_whitespace();
        if (!c.at_end() && c.peek() == ']')
            return c.stopped("trailing comma");
    }
    return c.stopped("trailing characters");
}

} // namespace

base::Result<FetchOptions> parse_fetch_options(std::string_view text)
{
    Cursor c(text);
    FetchOptions options;
    c.skip_whitespace();
    Failure failure;
    if (c.at_end())
        failure = c.stopped("EOF while parsing a value");
    else if (c.peek() == '{')
        failure = read_object_form(c, options);
    else if (c.peek() == '[')
        failure = read_array_form(c, options);
    else
        failure = c.wrong_type("struct FetchOptions");
    if (!failure) {
        c.skip_whitespace();
        if (!c.at_end())
            failure = c.stopped("trailing characters");
    }
    if (failure)
        return base::make_error(failure->text(text));
    return options;
}

} // namespace fetch
