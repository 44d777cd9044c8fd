// Which embedded asset, with which content type, answers an app:// path.
#include "shell/app_protocol.h"
#include "shell/content_type.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct RequestCase {
    std::string_view path;
    std::optional<std::string_view> key;
    std::string_view content_type;
};

TEST(AppProtocol, RequestPathsResolveThroughTheFallbacksInOrder)
{
    const RequestCase cases[] = {
        {"/pages/index.html", "/pages/index.html", "text/html"},
        {"/pages/dummy.html", "/pages/dummy.html", "text/html"},
        {"/pages/index", "/pages/index.html", "text/html"},
        {"/pages/dummy", "/pages/dummy.html", "text/html"},
        {"/pages", "/pages/index.html", "text/html"},
        {"/", std::nullopt, ""},
        {"/index.html", std::nullopt, ""},
        {"/index", std::nullopt, ""},
        {"/pages/missing", std::nullopt, ""},
        {"/pages/", std::nullopt, ""},
        {"/assets", std::nullopt, ""},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto found = shell::resolve_app_request(c.path);
        ASSERT_EQ(found.has_value(), c.key.has_value());
        if (found) {
            EXPECT_EQ(found->asset->key, *c.key);
            EXPECT_EQ(found->content_type, c.content_type);
        }
    }
}

TEST(AppProtocol, EveryAssetAnswersItsOwnKey)
{
    for (const shell::EmbeddedAsset& asset : shell::all_assets()) {
        const auto found = shell::resolve_app_request(asset.key);
        ASSERT_TRUE(found) << asset.key;
        EXPECT_EQ(found->asset, &asset);
    }
}

TEST(AppProtocol, ContentTypeFollowsTheExtension)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/pages/index.html", "text/html"},
        {"/assets/index-1a2b3c4d.js", "text/javascript"},
        {"/assets/index-1a2b3c4d.css", "text/css"},
        {"/assets/resizer-1a2b3c4d.svg", "image/svg+xml"},
        {"/icon.png", "image/png"},
        {"/assets/rocket-1a2b3c4d.gif", "image/gif"},
        {"/assets/beams-1a2b3c4d.jpg", "image/jpeg"},
        {"/assets/KaTeX_Main-Regular-1a2b3c4d.ttf", "font/ttf"},
        {"/assets/KaTeX_Main-Regular-1a2b3c4d.woff", "font/woff"},
        {"/assets/KaTeX_Main-Regular-1a2b3c4d.woff2", "font/woff2"},
        {"/icons/favicon.ico", "image/x-icon"},
        {"/assets/lang-1a2b3c4d.json", "application/json"},
        {"/assets/core-1a2b3c4d.wasm", "application/wasm"},
        {"/home/u/.cache/ocr_images/FULLSCREEN.PNG", "image/png"},
        {"/assets/data-1a2b3c4d.bin", "application/octet-stream"},
        {"/assets/noextension", "application/octet-stream"},
        {"/assets.d/noextension", "application/octet-stream"},
        {"/assets/trailing.", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(shell::content_type_for_path(path), type) << path;
}

} // namespace
