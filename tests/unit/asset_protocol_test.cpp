// Which request paths the asset:// scheme serves from its scope, and which
// it refuses.
#include "shell/asset_protocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What a page's encodeURIComponent makes of a path.
std::string encode_component(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void write_file(const fs::path& path)
{
    std::ofstream(path) << "content of " << path.filename().string();
}

// <tmp>/cache is the scope, holding ocr_images/fullscreen.png, a file named
// "%41.txt", a link to a file inside and a link to <tmp>/secret.txt outside;
// <tmp>/cache-sibling/file.txt shares the scope's name as a prefix and
// <tmp>/alias links to the scope.
class AssetScope : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/asset_scope_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = fs::canonical(pattern);
        scope = base / "cache";
        fs::create_directories(scope / "ocr_images");
        fs::create_directories(base / "cache-sibling");
        write_file(scope / "ocr_images" / "fullscreen.png");
        write_file(scope / "%41.txt");
        write_file(base / "secret.txt");
        write_file(base / "cache-sibling" / "file.txt");
        fs::create_symlink("ocr_images/fullscreen.png", scope / "inner-link.png");
        fs::create_symlink("../secret.txt", scope / "outer-link.txt");
        fs::create_directory_symlink("..", scope / "up");
        fs::create_directory_symlink(scope, base / "alias");
        ASSERT_EQ(::mkfifo((scope / "pipe").c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base, scope;
};

TEST_F(AssetScope, FilesInsideTheScopeAreServedByTheirRealPath)
{
    const fs::path screenshot = scope / "ocr_images" / "fullscreen.png";
    const std::pair<std::string, fs::path> cases[] = {
        {"/" + encode_component(screenshot.string()), screenshot},
        {screenshot.string(), screenshot},
        {"/" + encode_component(scope.string()) + "%2Focr_images%2F..%2Focr_images%2Ffullscreen.png", screenshot},
        {(scope / "inner-link.png").string(), screenshot},
        {(base / "alias" / "ocr_images" / "fullscreen.png").string(), screenshot},
        // Decoded once: "%2541" names the file literally called "%41.txt".
        {(scope / "%2541.txt").string(), scope / "%41.txt"},
    };
    for (const auto& [request, expected] : cases) {
        const auto resolved = shell::resolve_scoped_path(request, scope);
        ASSERT_TRUE(resolved) << request << ": " << resolved.error();
        EXPECT_EQ(*resolved, expected) << request;
    }
}

TEST_F(AssetScope, TheScopeMayBeGivenThroughALink)
{
    const auto resolved = shell::resolve_scoped_path((scope / "%2541.txt").string(), base / "alias");
    ASSERT_TRUE(resolved) << resolved.error();
    EXPECT_EQ(*resolved, scope / "%41.txt");
}

TEST_F(AssetScope, RequestsThatLeaveTheScopeOrNameNoFileAreRefusedWithAReason)
{
    const std::string root = scope.string();
    const std::pair<std::string, std::string_view> cases[] = {
        {root + "/../secret.txt", "outside the asset scope"},
        {root + "/%2e%2e%2fsecret.txt", "outside the asset scope"},
        {root + "/%2E%2E/secret.txt", "outside the asset scope"},
        {"/" + encode_component(root) + "%2F..%2Fsecret.txt", "outside the asset scope"},
        {root + "/outer-link.txt", "outside the asset scope"},
        {root + "/up/secret.txt", "outside the asset scope"},
        {(base / "cache-sibling" / "file.txt").string(), "outside the asset scope"},
        {"/etc/passwd", "outside the asset scope"},
        {root + "/missing.png", "does not exist"},
        {root + "/%41.txt", "does not exist"},
        {root + "/ocr_images", "is a directory"},
        {root, "is a directory"},
        {root + "/pipe", "is not a regular file"},
        {root + "/%zz", "malformed percent escape"},
        {root + "/%4", "malformed percent escape"},
        {root + "/%41.txt%00.png", "NUL"},
        {"relative/path.png", "not an absolute path"},
        {"", "not an absolute path"},
    };
    for (const auto& [request, reason] : cases) {
        const auto resolved = shell::resolve_scoped_path(request, scope);
        ASSERT_FALSE(resolved) << request << " was served as " << resolved->string();
        EXPECT_NE(resolved.error().find(reason), std::string::npos) << request << ": " << resolved.error();
        EXPECT_TRUE(resolved.error().ends_with(".")) << resolved.error();
    }
}

TEST_F(AssetScope, AMissingScopeRefusesEverything)
{
    const auto resolved = shell::resolve_scoped_path((scope / "%2541.txt").string(), base / "no-such-cache");
    ASSERT_FALSE(resolved);
    EXPECT_NE(resolved.error().find("asset scope"), std::string::npos) << resolved.error();
}

} // namespace
