#include "fetch/web_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fetch::parse_web_url;

TEST(WebUrl, ParsesAndSerialisesAbsoluteAddresses)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://example.com", "http://example.com/"},
        {"  HTTPS://User:Pa ss@EXAMPLE.com:443/a/./b/../c?q=1 2#frag ", "https://User:Pa%20ss@example.com/a/c?q=1%202#frag"},
        {"http://127.0.0.1:8080/v1/chat", "http://127.0.0.1:8080/v1/chat"},
        {"http://0x7f.1/", "http://127.0.0.1/"},
        {"http://[0:0:0:0:0:0:0:1]:9/x", "http://[::1]:9/x"},
        {"http://[2001:db8::1:0:0:1]/", "http://[2001:db8::1:0:0:1]/"},
        {"http://h/a b<>\"`{}", "http://h/a%20b%3C%3E%22%60%7B%7D"},
        {"https://h/?a='b'", "https://h/?a=%27b%27"},
        {"http:\\\\h\\p\\q", "http://h/p/q"},
        {"http://h:80/", "http://h/"},
        {"http://b\xC3\xBC" "cher.de/", "http://xn--bcher-kva.de/"},
        {"ftp://files.example/x", "ftp://files.example/x"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"h\tt\ntp://h/", "http://h/"},
    };
    for (const auto& [input, href] : cases) {
        auto url = parse_web_url(input);
        ASSERT_TRUE(url) << input << ": " << url.error();
        EXPECT_EQ(url->href(), href) << input;
    }
}

TEST(WebUrl, RefusesWhatIsNoAbsoluteAddress)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"api.example.com/v1", "relative URL without a base"},
        {"", "relative URL without a base"},
        {"http://", "empty host"},
        {"http://u@/", "empty host"},
        {"http://h:70000/", "invalid port number"},
        {"http://h:8x/", "invalid port number"},
        {"http://[::1/", "invalid IPv6 address"},
        {"http://1.2.3.256/", "invalid IPv4 address"},
        {"http://a b/", "invalid domain character"},
        {"http://xn--a.com/", "invalid international domain name"},
        {"http://a\xE2\x80\x8D" "b/", "invalid international domain name"},
        {"sc://:1/", "empty host"},
        {"file://user@host/", "invalid domain character"},
    };
    for (const auto& [input, error] : cases) {
        auto url = parse_web_url(input);
        ASSERT_FALSE(url) << input;
        EXPECT_EQ(url.error(), error) << input;
    }
}

TEST(WebUrl, ResolvesRedirectTargetsAgainstTheirBase)
{
    auto base = parse_web_url("https://api.example.com/v1/models?key=s#f");
    ASSERT_TRUE(base);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/v2/x", "https://api.example.com/v2/x"},
        {"other", "https://api.example.com/v1/other"},
        {"../up", "https://api.example.com/up"},
        {"?page=2", "https://api.example.com/v1/models?page=2"},
        {"#top", "https://api.example.com/v1/models?key=s#top"},
        {"//cdn.example.org/a", "https://cdn.example.org/a"},
        {"http://plain.example/", "http://plain.example/"},
        {"file:///etc/passwd", "file:///etc/passwd"},
    };
    for (const auto& [input, href] : cases) {
        auto url = parse_web_url(input, &*base);
        ASSERT_TRUE(url) << input << ": " << url.error();
        EXPECT_EQ(url->href(), href) << input;
    }
}

TEST(WebUrl, MessagesShowNeitherCredentialsNorQuery)
{
    auto url = parse_web_url("https://user:secret@api.example.com:8443/v1beta/models?key=AIza-secret#x");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->redacted(), "https://api.example.com:8443/v1beta/models");
    EXPECT_EQ(url->without_fragment(), "https://user:secret@api.example.com:8443/v1beta/models?key=AIza-secret");
}

} // namespace
