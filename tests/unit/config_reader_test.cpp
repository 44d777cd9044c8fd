#include "config/config_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using config::Config;
using config::ProxyProtocol;
using config::read_config;

TEST(ConfigReader, ReadsEveryFieldAndSkipsUnknownKeys)
{
    auto c = read_config(R"({
      "hotkey": "Ctrl+Alt+T", "displayWindowHotkey": "Alt+S", "ocrHotkey": "Alt+O",
      "writingHotkey": "Alt+W", "writingNewlineHotkey": "Shift+Enter",
      "restorePreviousPosition": true, "alwaysShowIcons": false,
      "allowUsingClipboardWhenSelectedTextNotAvailable": true, "automaticCheckForUpdates": false,
      "hideTheIconInTheDock": true, "useCompactLookup": true,
      "proxy": {"enabled": true, "protocol": "HTTPS", "server": "proxy.lan", "port": "1080",
                "basicAuth": {"username": "u", "password": "p\u00e9\ud83d\ude00"}, "noProxy": "localhost,10.0.0.0/8"},
      "unknown": {"deep": [1, 2.5e3, {"x": [true, null, "s\"q"]}], "other": -0.5},
      "apiKeys": "sk-unused"
    })");
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->hotkey, "Ctrl+Alt+T");
    EXPECT_EQ(c->display_window_hotkey, "Alt+S");
    EXPECT_EQ(c->ocr_hotkey, "Alt+O");
    EXPECT_EQ(c->writing_hotkey, "Alt+W");
    EXPECT_EQ(c->writing_newline_hotkey, "Shift+Enter");
    EXPECT_EQ(c->restore_previous_position, true);
    EXPECT_EQ(c->always_show_icons, false);
    EXPECT_EQ(c->allow_using_clipboard_when_selected_text_not_available, true);
    EXPECT_EQ(c->automatic_check_for_updates, false);
    EXPECT_EQ(c->hide_the_icon_in_the_dock, true);
    EXPECT_EQ(c->use_compact_lookup, true);
    ASSERT_TRUE(c->proxy);
    EXPECT_EQ(c->proxy->enabled, true);
    EXPECT_EQ(c->proxy->protocol, ProxyProtocol::Https);
    EXPECT_EQ(c->proxy->server, "proxy.lan");
    EXPECT_EQ(c->proxy->port, "1080");
    ASSERT_TRUE(c->proxy->basic_auth);
    EXPECT_EQ(c->proxy->basic_auth->username, "u");
    EXPECT_EQ(c->proxy->basic_auth->password, "p\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(c->proxy->no_proxy, "localhost,10.0.0.0/8");
}

TEST(ConfigReader, NullAndAbsentLeaveFieldsUnset)
{
    for (const char* text : {"{}", " {\n} ", R"({"hotkey": null, "somethingElse": 3})", R"({"proxy": null})",
                             R"({"proxy": {"protocol": null, "basicAuth": null}})"}) {
        auto c = read_config(text);
        ASSERT_TRUE(c) << text << ": " << c.error();
        EXPECT_FALSE(c->hotkey) << text;
        EXPECT_FALSE(c->use_compact_lookup) << text;
        if (c->proxy) {
            EXPECT_FALSE(c->proxy->protocol);
            EXPECT_FALSE(c->proxy->basic_auth);
        }
    }
}

TEST(ConfigReader, ProtocolTakesTheTwoNamesAlsoInTheOneKeyForm)
{
    struct Case {
        const char* text;
        ProxyProtocol expected;
    } cases[] = {
        {R"({"proxy": {"protocol": "HTTP"}})", ProxyProtocol::Http},
        {R"({"proxy": {"protocol": "HTTPS"}})", ProxyProtocol::Https},
        {R"({"proxy": {"protocol": {"HTTP": null}}})", ProxyProtocol::Http},
        {R"({"proxy": {"protocol": { "HTTPS" : null }}})", ProxyProtocol::Https},
    };
    for (const auto& c : cases) {
        auto read = read_config(c.text);
        ASSERT_TRUE(read) << c.text << ": " << read.error();
        EXPECT_EQ(read->proxy->protocol, c.expected) << c.text;
    }
}

// Every mismatch fails the whole read; the reason names what was found and
// where, and never repeats the value (the file holds keys and passwords).
TEST(ConfigReader, MismatchesFailTheWholeReadWithoutQuotingTheValue)
{
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"hotkey": "A", "proxy": {"port": 1080}})",
         "invalid type: integer, expected a string at line 1 column 35"},
        {R"({"proxy": {"protocol": "http"}})", "unknown variant, expected `HTTP` or `HTTPS` at line 1 column 24"},
        {R"({"proxy": {"protocol": "SOCKS5"}})", "unknown variant, expected `HTTP` or `HTTPS` at line 1 column 24"},
        {R"({"proxy": {"protocol": 1}})", "invalid type: integer, expected `HTTP` or `HTTPS` at line 1 column 24"},
        {"{\"hotkey\": \"A\",\n \"hotkey\": \"B\"}", "duplicate field `hotkey` at line 2 column 2"},
        {R"({"proxy": {"basicAuth": {"username": "a", "username": "secret-b"}}})",
         "duplicate field `username` at line 1 column 43"},
        {R"({"proxy": {"basicAuth": {"password": 12345}}})", "invalid type: integer, expected a string at line 1 column 38"},
        {R"({"useCompactLookup": "yes"})", "invalid type: string, expected a boolean at line 1 column 22"},
        {R"({"restorePreviousPosition": 1.5})", "invalid type: floating point, expected a boolean at line 1 column 29"},
        {R"({"proxy": []})", "invalid type: sequence, expected struct ProxyConfig at line 1 column 11"},
        {R"({"hotkey": {"k": 1}})", "invalid type: map, expected a string at line 1 column 12"},
        {"[]", "invalid type: sequence, expected struct Config at line 1 column 1"},
        {"null", "invalid type: null, expected struct Config at line 1 column 1"},
        {"  \"text\"", "invalid type: string, expected struct Config at line 1 column 3"},
    };
    for (const auto& c : cases) {
        auto read = read_config(c.text);
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error(), c.error) << c.text;
    }
    auto secret = read_config(R"({"proxy": {"basicAuth": {"password": ["hunter2"]}}})");
    ASSERT_FALSE(secret);
    EXPECT_EQ(secret.error().find("hunter2"), std::string::npos);
}

TEST(ConfigReader, NumbersBeyondADoubleInUnknownKeysAreSkipped)
{
    auto c = read_config(R"({"hotkey":"Ctrl+Q","x":1e400,"y":[-1e400,1e-400],"z":123456789012345678901234567890})");
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->hotkey, "Ctrl+Q");
}

TEST(ConfigReader, DuplicatesOfUnknownKeysAreSkippedLikeTheKeysThemselves)
{
    auto c = read_config(R"({"apiKeys": "a", "apiKeys": "b", "hotkey": "H"})");
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->hotkey, "H");
}

TEST(ConfigReader, DeepNestingInAnUnknownKeyIsSkippedWithoutRecursion)
{
    std::string text = R"({"unknown": )" + std::string(200000, '[') + std::string(200000, ']') + R"(, "hotkey": "H"})";
    auto c = read_config(text);
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->hotkey, "H");
}

} // namespace
