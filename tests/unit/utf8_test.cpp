#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(Utf8, AcceptsWellFormedTextIncludingNul)
{
    for (std::string text : {std::string(""), std::string("plain"), std::string("a\0b", 3),
                             std::string("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), std::string("\xF4\x8F\xBF\xBF"),
                             std::string("\xED\x9F\xBF")})
        EXPECT_TRUE(base::is_valid_utf8(text)) << text;
}

TEST(Utf8, RefusesMalformedSequences)
{
    const char* cases[] = {
        "\xFF",             // never valid
        "\xC0\xAF",         // overlong slash
        "\xE0\x80\xAF",     // overlong
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xC3",             // cut off at the end
        "\xE4\xB8",         // cut off
        "a\x80z",           // stray continuation byte
        "\xC3\x28",         // bad continuation
    };
    for (const char* text : cases)
        EXPECT_FALSE(base::is_valid_utf8(text)) << testing::PrintToString(std::string(text));
}

TEST(Utf8, ValidUtf8ReplacesEachIllFormedSequenceOnce)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain h\xC3\xA9llo", "plain h\xC3\xA9llo"},
        {"bad\xFF\xFEtext", "bad\xEF\xBF\xBD\xEF\xBF\xBDtext"},
        {"\xE4\xB8", "\xEF\xBF\xBD"},          // cut off at the end: one replacement
        {"\xE4\xB8z", "\xEF\xBF\xBDz"},        // broken by the next byte, which stays
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is three
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base::valid_utf8(bytes), text) << testing::PrintToString(bytes);
        EXPECT_TRUE(base::is_valid_utf8(base::valid_utf8(bytes)));
    }
}

} // namespace
