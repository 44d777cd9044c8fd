/*
 * Checks the reading of a release manifest, the JSON text that names a version and a package for
 * each platform. parse_release_manifest returns either the filled manifest or one sentence saying
 * what is wrong, and the tests compare both exactly. this_platform gives a name in the same form
 * as the keys of the platforms table.
 */
#include "shell/plugins/release_manifest.h"

#include <gtest/gtest.h>

namespace {

using shell::plugins::parse_release_manifest;
using shell::plugins::this_platform;

// Unknown members such as "extra" are passed over. The date stays the text it was, while the
// version is kept both as text and parsed.
TEST(ReleaseManifest, ReadsVersionNotesDateAndPackages)
{
    // In a raw string \n is two characters, a JSON escape that the parser turns into the real line
    // break expected in the notes below.
    auto manifest = parse_release_manifest(R"({"version": "1.2.0-rc.1", "notes": "- one\n- two",
        "pub_date": "2025-05-01T12:00:00Z", "extra": 1,
        "platforms": {"linux-x86_64": {"url": "https://example.org/a.deb", "signature": "c2ln"},
                      "linux-aarch64": {"url": "https://example.org/b.deb", "signature": "c2lo"}}})");
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(manifest->version, "1.2.0-rc.1");
    EXPECT_EQ(manifest->parsed_version, *shell::plugins::parse_semantic_version("1.2.0-rc.1"));
    EXPECT_EQ(manifest->notes, "- one\n- two");
    EXPECT_EQ(manifest->pub_date, "2025-05-01T12:00:00Z");
    // Has to hold before the lookups below, since at() throws for a missing key.
    ASSERT_EQ(manifest->platforms.size(), 2u);
    EXPECT_EQ(manifest->platforms.at("linux-x86_64").url, "https://example.org/a.deb");
    EXPECT_EQ(manifest->platforms.at("linux-aarch64").signature, "c2lo");
}

TEST(ReleaseManifest, NotesAndDateMayBeAbsentOrNull)
{
    // null and a missing member mean the same for these two. An empty platforms object is accepted
    // too.
    for (const char* text : {R"({"version": "1.0.0", "platforms": {}})",
                             R"({"version": "1.0.0", "notes": null, "pub_date": null, "platforms": {}})"}) {
        auto manifest = parse_release_manifest(text);
        ASSERT_TRUE(manifest) << text;
        EXPECT_EQ(manifest->notes, std::nullopt);
        EXPECT_EQ(manifest->pub_date, std::nullopt);
    }
}

// Text that is no JSON and JSON that is no object share one message, as do a missing version and
// one of the wrong type. Version and platforms are required; notes may be left out but not be of
// another type. No row has two mistakes, so the order of the checks is not fixed here.
TEST(ReleaseManifest, SaysWhatIsWrong)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<html>", "the release manifest is not a JSON object"},
        {"[]", "the release manifest is not a JSON object"},
        {R"({"platforms": {}})", "the release manifest has no \"version\" text"},
        {R"({"version": 2, "platforms": {}})", "the release manifest has no \"version\" text"},
        {R"({"version": "v2.0.0", "platforms": {}})",
         "the release manifest gives the version \"v2.0.0\", which is not a semantic version"},
        {R"({"version": "2.0.0", "notes": ["a"], "platforms": {}})",
         "the release manifest has a \"notes\" that is not a text"},
        {R"({"version": "2.0.0"})", "the release manifest has no \"platforms\" object"},
        {R"({"version": "2.0.0", "platforms": {"linux-x86_64": {"url": "https://a"}}})",
         "the release manifest entry \"linux-x86_64\" lacks a \"url\" or a \"signature\" text"},
    };
    for (const auto& [text, error] : cases) {
        auto manifest = parse_release_manifest(text);
        ASSERT_FALSE(manifest) << text;
        EXPECT_EQ(manifest.error(), error);
    }
}

TEST(ReleaseManifest, NamesThisMachinesPlatform)
{
#if defined(__x86_64__)
    EXPECT_EQ(this_platform(), "linux-x86_64");
#else
    // On other processors only the prefix is checked, because the rest depends on the machine that
    // runs the test.
    EXPECT_TRUE(this_platform().starts_with("linux-"));
#endif
}

} // namespace
