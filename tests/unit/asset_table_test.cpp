// The embedded table against the front end's build output it was made from.
#include "shell/asset_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;
using shell::EmbeddedAsset;

namespace {

std::vector<unsigned char> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Key ("/pages/index.html") to file, for every file of the build output.
std::map<std::string, fs::path> built_files()
{
    std::map<std::string, fs::path> files;
    const fs::path dist(QUOLVA_WEB_DIST);
    for (const auto& entry : fs::recursive_directory_iterator(dist))
        if (entry.is_regular_file())
            files.emplace("/" + entry.path().lexically_relative(dist).generic_string(), entry.path());
    return files;
}

TEST(AssetTable, EveryBuiltFileDecompressesToItsExactBytes)
{
    const auto files = built_files();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(shell::all_assets().size(), files.size());
    for (const auto& [key, path] : files) {
        SCOPED_TRACE(key);
        const EmbeddedAsset* asset = shell::find_asset(key);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->key, key);
        const auto bytes = shell::decompress_asset(*asset);
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_EQ(*bytes, read_file(path));
    }
}

TEST(AssetTable, ListingHoldsEachAbsoluteKeyOnceAndLookupFindsThatEntry)
{
    std::set<std::string_view> seen;
    for (const EmbeddedAsset& asset : shell::all_assets()) {
        SCOPED_TRACE(asset.key);
        EXPECT_TRUE(asset.key.starts_with("/"));
        EXPECT_TRUE(seen.insert(asset.key).second);
        EXPECT_EQ(shell::find_asset(asset.key), &asset);
    }
}

TEST(AssetTable, PagesAreStoredUnderThePageFolderAndBuiltNamesCarryAHexHash)
{
    EXPECT_NE(shell::find_asset("/pages/index.html"), nullptr);
    EXPECT_NE(shell::find_asset("/pages/dummy.html"), nullptr);
    const std::regex hashed(R"(^/assets/.+-[0-9a-f]{8}\.[A-Za-z0-9]+$)");
    for (const EmbeddedAsset& asset : shell::all_assets()) {
        if (asset.key.starts_with("/assets/")) {
            EXPECT_TRUE(std::regex_match(std::string(asset.key), hashed)) << asset.key;
        }
    }
}

TEST(AssetTable, IdenticalFilesShareOneStream)
{
    std::map<std::vector<unsigned char>, std::set<const unsigned char*>> streams_by_content;
    for (const auto& [key, path] : built_files())
        streams_by_content[read_file(path)].insert(shell::find_asset(key)->brotli.data());
    for (const auto& [content, streams] : streams_by_content)
        EXPECT_EQ(streams.size(), 1u);
}

TEST(AssetTable, KeysNotInTheBuildMiss)
{
    const std::string_view absent[] = {
        "/",
        "/index.html",
        "",
        "pages/index.html",
        "/pages/index.htm",
        "/pages/index.html/",
        "/PAGES/INDEX.HTML",
        "/pages//index.html",
        "/assets/index-00000000.js",
        std::string_view("/pages/index.html\0", 18),
    };
    for (std::string_view key : absent)
        EXPECT_EQ(shell::find_asset(key), nullptr) << key;
    for (const EmbeddedAsset& asset : shell::all_assets()) {
        const std::string key(asset.key);
        EXPECT_EQ(shell::find_asset(key + "x"), nullptr) << key;
        EXPECT_EQ(shell::find_asset(key.substr(0, key.size() - 1)), nullptr) << key;
    }
}

TEST(AssetTable, DamagedStreamsFailWithTheKeyInTheMessage)
{
    const EmbeddedAsset* page = shell::find_asset("/pages/index.html");
    ASSERT_NE(page, nullptr);
    const std::vector<unsigned char> garbage{0xff, 0xff, 0xff, 0xff, 0x00, 0x13};
    const std::vector<unsigned char> truncated(page->brotli.begin(), page->brotli.begin() + page->brotli.size() / 2);
    std::vector<unsigned char> trailing(page->brotli.begin(), page->brotli.end());
    trailing.push_back(0x00);
    for (const auto& stream : {garbage, truncated, trailing}) {
        const auto bytes = shell::decompress_asset(EmbeddedAsset{"/damaged.js", stream});
        ASSERT_FALSE(bytes);
        EXPECT_NE(bytes.error().find("/damaged.js"), std::string::npos) << bytes.error();
    }
}

} // namespace
