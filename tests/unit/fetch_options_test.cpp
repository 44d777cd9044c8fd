/*
 * Pins down which texts parse_fetch_options accepts and the exact message for those it refuses,
 * with line and column. Each test walks a table: refused texts stand beside their message,
 * accepted ones beside the three fields they give. The options come either as an object with named
 * fields or as a list in the order method, headers, body.
 */
#include "fetch/fetch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fetch::parse_fetch_options;

// One refused text with its full message. The comparison is exact, so a change in wording or in a
// column fails the test.
struct Bad {
    std::string text;
    std::string error;
};

// Columns count bytes, not characters, and start again on each line. In the case with a two-byte
// letter as method, the value false ends at byte 27, and so the message says column 27. An empty
// text is at column 0.
TEST(FetchOptions, ReadingErrorsCarryTheReasonAndPosition)
{
    // A scalar of the wrong type is reported where it ends, a list or object just before it opens:
    // for headers, null gives column 15 and [1] gives column 11. A repeated field is refused as
    // soon as its name has been read, so the wrong type of the second body goes unmentioned, and a
    // first value of null counts as an occurrence too.
    const std::vector<Bad> cases = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"null", "invalid type: null, expected struct FetchOptions at line 1 column 4"},
        {"true", "invalid type: boolean `true`, expected struct FetchOptions at line 1 column 4"},
        {"\"x\\ny\"", "invalid type: string \"x\\ny\", expected struct FetchOptions at line 1 column 6"},
        {"12", "invalid type: integer `12`, expected struct FetchOptions at line 1 column 2"},
        {"-3", "invalid type: integer `-3`, expected struct FetchOptions at line 1 column 2"},
        {"2.0", "invalid type: floating point `2.0`, expected struct FetchOptions at line 1 column 3"},
        {"1.5", "invalid type: floating point `1.5`, expected struct FetchOptions at line 1 column 3"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"nulx", "expected ident at line 1 column 4"},
        {"{\"method\":null,\"method\":\"GET\"}", "duplicate field `method` at line 1 column 23"},
        {"{\"body\":\"\", \"body\" :1}", "duplicate field `body` at line 1 column 19"},
        {"{\"headers\":null}", "invalid type: null, expected a map at line 1 column 15"},
        {"{\"headers\":[1]}", "invalid type: sequence, expected a map at line 1 column 11"},
        {"{\"body\":{\"a\":1}}", "invalid type: map, expected a string at line 1 column 8"},
        {"{\n  \"method\": 7\n}", "invalid type: integer `7`, expected a string at line 2 column 13"},
        {"{\"method\":\"\xC3\xA9\",\"body\":false}", "invalid type: boolean `false`, expected a string at line 1 column 27"},
        {"{\"headers\":{\"a\":1}}", "invalid type: integer `1`, expected a string at line 1 column 17"},
        {"{\"headers\":{\"a\":null}}", "invalid type: null, expected a string at line 1 column 20"},
        {"{\"method\":\"GET\"} x", "trailing characters at line 1 column 18"},
        {"[null,{},null,1]", "trailing characters at line 1 column 15"},
        {"[null,{},null,]", "trailing comma at line 1 column 15"},
        {"[null,{},null", "EOF while parsing a list at line 1 column 13"},
        {"[null,{},null,", "trailing characters at line 1 column 14"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"[null,", "EOF while parsing a value at line 1 column 6"},
        {"[null,]", "trailing comma at line 1 column 7"},
        {"[null x", "expected `,` or `]` at line 1 column 7"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {"{\"method\"", "EOF while parsing an object at line 1 column 9"},
        {"{\"method\":", "EOF while parsing a value at line 1 column 10"},
        {"{\"method\":null", "EOF while parsing an object at line 1 column 14"},
        {"{\"method\":null,", "EOF while parsing a value at line 1 column 15"},
        {"{\"method\":null,}", "trailing comma at line 1 column 16"},
        {"{\"method\":null x", "expected `,` or `}` at line 1 column 16"},
        {"{\"method\" null}", "expected `:` at line 1 column 11"},
        {"{method:1}", "key must be a string at line 1 column 2"},
        {"{\"method\":\"G", "EOF while parsing a string at line 1 column 12"},
        {"{\"method\":\"G\x01\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 13"},
        {"{\"method\":\"\\q\"}", "invalid escape at line 1 column 13"},
        {"{\"method\":\"\\uDC00\"}", "lone leading surrogate in hex escape at line 1 column 17"},
        {"{\"method\":\"\\uD800x\"}", "unexpected end of hex escape at line 1 column 18"},
        {"{\"method\":-}", "invalid number at line 1 column 12"},
        {"{\"method\":-", "EOF while parsing a value at line 1 column 11"},
        {"{\"method\":01}", "invalid number at line 1 column 12"},
        {"{\"method\":1e999}", "number out of range at line 1 column 15"},
        {"{\"x\":[1,}", "expected value at line 1 column 9"},
        {"{\"x\":{\"a\" 1}}", "expected `:` at line 1 column 11"},
    };
    for (const Bad& c : cases) {
        auto read = parse_fetch_options(c.text);
        // ASSERT, because error() may be read only when parsing failed.
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error(), c.error) << c.text;
    }
}

// Unknown names are skipped with their values, may repeat, and include "Method", since names are
// matched with their letter case.
TEST(FetchOptions, ReadsBothFormsAndSkipsWhatItDoesNotKnow)
{
    struct Good {
        std::string text;
        // Empty both for a missing field and for null; an empty string in the text stays a
        // present, empty value. The same goes for body.
        std::optional<std::string> method;
        // A header named twice keeps its last value, while a repeated method or body is an error.
        // Header names keep their letter case: x-a ends as 2 beside X-A with 3.
        std::unordered_map<std::string, std::string> headers;
        std::optional<std::string> body;
    };
    // A thousand nested lists under an unknown name: skipping a value must not stop at a depth
    // limit.
    std::string deep = "{\"x\":" + std::string(1000, '[') + std::string(1000, ']') + "}";
    const std::vector<Good> cases = {
        {"{}", {}, {}, {}},
        {"[]", {}, {}, {}},
        {" \t\n\r{} \t\n\r", {}, {}, {}},
        {R"({"method":"GET","headers":{"a":"b"},"body":"x","signal":{}})", "GET", {{"a", "b"}}, "x"},
        {deep, {}, {}, {}},
        {R"({"Method":"GET","":1,"other":[true,{"k":null}],"other":2})", {}, {}, {}},
        {R"({"b\u006fdy":"x"})", {}, {}, "x"},
        {R"({"method":null,"body":null})", {}, {}, {}},
        {R"({"method":"","body":""})", "", {}, ""},
        {R"({"headers":{"x-a":"1","x-a":"2","X-A":"3"}})", {}, {{"x-a", "2"}, {"X-A", "3"}}, {}},
        {R"(["GET",{"a":"b"},"x"])", "GET", {{"a", "b"}}, "x"},
        {R"([null,{},null])", {}, {}, {}},
        {R"(["PUT"])", "PUT", {}, {}},
        {R"({"body":"\ud83d\ude00\n\/"})", {}, {}, "\xF0\x9F\x98\x80\n/"},
    };
    for (const Good& c : cases) {
        auto read = parse_fetch_options(c.text);
        // The message is built only when the check fails, which is when error() may be read.
        ASSERT_TRUE(read) << c.text << ": " << read.error();
        EXPECT_EQ(read->method, c.method) << c.text;
        EXPECT_EQ(read->headers, c.headers) << c.text;
        EXPECT_EQ(read->body, c.body) << c.text;
    }
}

} // namespace
