#include "base/ascii_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PercentCase {
    std::string text;
    std::string decoded;
    bool malformed;
};

class PercentDecode : public testing::TestWithParam<PercentCase> {};

TEST_P(PercentDecode, DecodesWholeEscapesAndKeepsTheRest)
{
    EXPECT_EQ(base::percent_decode(GetParam().text), GetParam().decoded);
    EXPECT_EQ(base::has_malformed_percent_escape(GetParam().text), GetParam().malformed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentDecode,
    testing::Values(PercentCase{"", "", false}, PercentCase{"plain", "plain", false},
                    PercentCase{"%2Fhome%2fu", "/home/u", false}, PercentCase{"p%40ss%3Aw", "p@ss:w", false},
                    PercentCase{"%e4%b8%ad", "\xe4\xb8\xad", false}, PercentCase{"a%00b", std::string("a\0b", 3), false},
                    PercentCase{"%41%", "A%", true}, PercentCase{"%4", "%4", true}, PercentCase{"%zz1", "%zz1", true},
                    PercentCase{"100%", "100%", true}, PercentCase{"%%41", "%A", true}));

TEST(AsciiText, LetterCaseAndSpaceAreAsciiOnly)
{
    EXPECT_EQ(base::ascii_lower("Content-TYPE: Ä"), "content-type: Ä");
    EXPECT_TRUE(base::equals_ignoring_ascii_case("Content-Length", "content-length"));
    EXPECT_TRUE(base::equals_ignoring_ascii_case("", ""));
    EXPECT_FALSE(base::equals_ignoring_ascii_case("content-length", "content-lengt"));
    EXPECT_FALSE(base::equals_ignoring_ascii_case("\xc3\x84", "\xc3\xa4"));  // Ä is not ä here
    EXPECT_EQ(base::trim_ascii_space(" \t\r\n no proxy \n"), "no proxy");
    EXPECT_EQ(base::trim_ascii_space("\xc2\xa0x\xc2\xa0"), "\xc2\xa0x\xc2\xa0");
    EXPECT_EQ(base::trim_ascii_space(" \t "), "");
}

} // namespace
