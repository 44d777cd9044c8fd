/*
 * Checks the parsing and ordering of semantic versions. Every text goes through
 * parse_semantic_version, which gives a comparable value or an error that quotes the text.
 */
#include "shell/plugins/semantic_version.h"

#include <gtest/gtest.h>

namespace {

using shell::plugins::parse_semantic_version;

TEST(SemanticVersion, OrdersAsTheStandardSays)
{
    // Each is lower than the next.
    const char* ascending[] = {"0.9.9",     "1.0.0-alpha",      "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                               "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",    "1.0.0",            "1.0.1",
                               "1.2.0",     "1.10.0",           "2.0.0",         "10.0.0"};
    // Compares the 13 neighbouring pairs in both directions.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        auto lower = parse_semantic_version(ascending[i]);
        auto higher = parse_semantic_version(ascending[i + 1]);
        ASSERT_TRUE(lower && higher) << ascending[i] << " " << ascending[i + 1];
        EXPECT_LT(*lower, *higher) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(*higher, *lower) << ascending[i + 1] << " > " << ascending[i];
    }
}

TEST(SemanticVersion, IgnoresTheBuildPart)
{
    EXPECT_EQ(*parse_semantic_version("1.0.0+20250101"), *parse_semantic_version("1.0.0"));
    EXPECT_EQ(*parse_semantic_version("1.0.0-rc.1+build.5"), *parse_semantic_version("1.0.0-rc.1"));
}

TEST(SemanticVersion, RefusesWhatIsNoSemanticVersion)
{
    // Leading zeros, empty identifiers and surrounding blanks are refused, not repaired. The last
    // text has 20 digits, more than 64 bits can hold.
    for (const char* text : {"", "1", "1.0", "1.0.0.0", "v1.0.0", "01.0.0", "1.00.0", "1.0.0-", "1.0.0-01",
                             "1.0.0-a..b", "1.0.0+", "1.0.0+a_b", "1.0.0-ä", " 1.0.0", "1.0.0 ", "-1.0.0",
                             "99999999999999999999.0.0"}) {
        auto parsed = parse_semantic_version(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), "\"" + std::string(text) + "\" is not a semantic version");
    }
}

} // namespace
