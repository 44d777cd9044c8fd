#include "base/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TrimCase {
    std::string text;
    std::string trimmed;
};

class TrimWhiteSpace : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly)
{
    EXPECT_EQ(base::trim_white_space(GetParam().text), GetParam().trimmed);
    EXPECT_EQ(base::is_blank(GetParam().text), GetParam().trimmed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimWhiteSpace,
    testing::Values(TrimCase{"", ""}, TrimCase{"  hello\r\n", "hello"}, TrimCase{" \t\n\v\f\r", ""},
                    TrimCase{"\u3000\u00a0\u2028x y\u205f\u0085", "x y"},  // ideographic, no-break, separators
                    TrimCase{"\u200b word \u200b", "\u200b word \u200b"},   // zero-width space is not White_Space
                    TrimCase{"\u1680\u2000\u200a\u2029\u202f", ""}, TrimCase{" 中文 😀 ", "中文 😀"},
                    TrimCase{"\xff \xfe", "\xff \xfe"}));  // invalid UTF-8 is left alone

TEST(Latin1, StringTargetCarriesLatin1AndReplacesTheRest)
{
    EXPECT_EQ(base::utf8_to_latin1("héllo 中"), "h\xe9llo ?");
    EXPECT_EQ(base::latin1_to_utf8("h\xe9llo"), "héllo");
    EXPECT_EQ(base::latin1_to_utf8(base::utf8_to_latin1("ÿ plain ASCII")), "ÿ plain ASCII");
}

} // namespace
