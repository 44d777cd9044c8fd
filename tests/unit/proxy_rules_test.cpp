/*
 * Checks how a proxy is chosen for a web address, from the saved settings and from environment
 * variables. plan_for turns a setting into a key and an optional proxy rule;
 * routes_from_environment builds its routes through a lookup function, which the tests point at a
 * map. Both ways end in ProxyRoutes::route, which answers a null pointer for a direct connection.
 * The bypass list is tested on its own first and then again as part of the routes.
 */
#include "fetch/client_cache.h"
#include "fetch/proxy_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace fetch;

// Unwraps the result at once, so the addresses in the tables have to be ones that parse.
WebUrl url(const std::string& text) { return parse_web_url(text).value(); }

TEST(NoProxyList, MatchesByTheKindOfHost)
{
    struct Case {
        const char* list;
        const char* address;
        bool bypass;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1, ::1", "http://127.0.0.1:9/", true},
        {"127.0.0.1, ::1", "http://[::1]:9/", true},
        {"127.0.0.1, ::1", "http://127.0.0.2/", false},
        {"10.0.0.0/8", "https://10.20.30.40/", true},
        {"10.0.0.0/8", "https://11.0.0.1/", false},
        {"fd00::/8", "http://[fd12::1]/", true},
        {"*", "http://example.com/", true},
        {"*", "http://127.0.0.1/", false},   // "*" is for names only
        {"localhost", "http://127.0.0.1/", false},
        {"example.com", "http://example.com/", true},
        {"example.com", "http://api.example.com/", true},
        {".example.com", "http://example.com/", true},
        {".example.com", "http://a.b.example.com/", true},
        {"example.com", "http://badexample.com/", false},
        {"EXAMPLE.com", "http://example.COM/", true},
        {"", "http://example.com/", false},
        {" , ,", "http://example.com/", false},
        {"127.0.0.1", "http://localhost/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoProxyList::parse(c.list).matches(url(c.address)), c.bypass) << c.list << " / " << c.address;
}

// Leaves credentials and the bypass list unset; a test that needs them fills them in afterwards.
config::ProxyConfig proxy(std::optional<bool> enabled, config::ProxyProtocol protocol, std::optional<std::string> port)
{
    config::ProxyConfig p;
    p.enabled = enabled;
    p.protocol = protocol;
    p.server = "127.0.0.1";
    p.port = std::move(port);
    return p;
}

// The key is the proxy address, then "|user:password" and "|list" where they are set. A setting
// that is absent, not explicitly enabled or without a usable port gives "direct"; 70000 fails
// because ports end at 65535. An empty port is not a missing one and keeps the colon. A password
// without a user name is dropped, while an empty list still adds its "|".
TEST(ClientPlan, KeysFollowTheSettings)
{
    using config::ProxyProtocol;
    struct Case {
        const char* name;
        std::optional<config::ProxyConfig> setting;
        std::string key;
    };
    // Takes the configuration by value, so the shared http value stays unchanged from row to row.
    auto with = [](config::ProxyConfig p, std::optional<config::BasicAuth> auth, std::optional<std::string> no_proxy) {
        p.basic_auth = std::move(auth);
        p.no_proxy = std::move(no_proxy);
        return p;
    };
    const auto http = proxy(true, ProxyProtocol::Http, "1080");
    const std::vector<Case> cases = {
        {"no proxy", std::nullopt, "direct"},
        {"http", http, "http://127.0.0.1:1080"},
        {"https", proxy(true, ProxyProtocol::Https, "1080"), "https://127.0.0.1:1080"},
        {"disabled", proxy(false, ProxyProtocol::Http, "1080"), "direct"},
        {"enabled absent", proxy(std::nullopt, ProxyProtocol::Http, "1080"), "direct"},
        {"no port", proxy(true, ProxyProtocol::Http, std::nullopt), "direct"},
        {"port abc", proxy(true, ProxyProtocol::Http, "abc"), "direct"},
        {"port 70000", proxy(true, ProxyProtocol::Http, "70000"), "direct"},
        {"empty port", proxy(true, ProxyProtocol::Http, ""), "http://127.0.0.1:"},
        {"user only", with(http, config::BasicAuth{"u", {}}, {}), "http://127.0.0.1:1080|u:"},
        {"no user", with(http, config::BasicAuth{"", "p"}, {}), "http://127.0.0.1:1080"},
        {"no proxy list", with(http, {}, "127.0.0.1, ::1"), "http://127.0.0.1:1080|127.0.0.1, ::1"},
        {"empty list", with(http, {}, ""), "http://127.0.0.1:1080|"},
        {"all three", with(http, config::BasicAuth{"u", "p"}, "a.b"), "http://127.0.0.1:1080|u:p|a.b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plan_for(c.setting).key, c.key) << c.name;
}

TEST(ClientPlan, CredentialsAndTheListReachTheProxyRule)
{
    auto p = proxy(true, config::ProxyProtocol::Https, "");
    p.basic_auth = config::BasicAuth{"u", std::nullopt};
    p.no_proxy = "127.0.0.1, ::1";
    ClientPlan plan = plan_for(p);
    ASSERT_TRUE(plan.proxy);
    // The empty port becomes the default of the https scheme here, although the key for an empty
    // port shows none.
    EXPECT_EQ(plan.proxy->endpoint.address, "https://127.0.0.1:443");
    EXPECT_TRUE(plan.proxy->endpoint.tls);
    EXPECT_EQ(plan.proxy->endpoint.username, "u");
    EXPECT_EQ(plan.proxy->endpoint.password, "");
    // The same rule fills both places, so the answers below depend on the bypass list and not on
    // the scheme.
    ProxyRoutes routes{plan.proxy, plan.proxy};
    EXPECT_EQ(routes.route(url("http://[::1]:5/")), nullptr);
    EXPECT_NE(routes.route(url("http://example.com/")), nullptr);
}

TEST(ClientPlan, AnInvalidAddressPrintsOneLineWithoutTheAddress)
{
    auto p = proxy(true, config::ProxyProtocol::Http, "70000");
    p.server = "secret-user:secret-pass@127.0.0.1";
    // The capture has to start before plan_for runs and be fetched after it. Comparing the whole
    // output, not a part of it, shows that the server text is not printed anywhere in it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(plan_for(p).key, "direct");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ignoring invalid proxy configuration: invalid port number\n");
}

// lookup is a plain function without state of its own, so the variables it answers from live at
// namespace scope.
std::map<std::string, std::string> fake_env;
// An unset variable is nullopt, which keeps it distinct from one set to an empty text.
std::optional<std::string> lookup(const char* name)
{
    auto it = fake_env.find(name);
    return it == fake_env.end() ? std::nullopt : std::optional<std::string>(it->second);
}

TEST(EnvironmentRoutes, LowerCaseFirstThenUpperThenAll)
{
    struct Case {
        std::map<std::string, std::string> env;
        std::string address;
        std::optional<std::string> proxy;
    };
    const std::vector<Case> cases = {
        {{}, "http://a.example/", {}},
        {{{"http_proxy", "http://p1:1"}, {"HTTP_PROXY", "http://p2:2"}}, "http://a.example/", "http://p1:1"},
        {{{"HTTP_PROXY", "p2:2"}}, "http://a.example/", "http://p2:2"},
        {{{"HTTP_PROXY", "http://p2:2"}, {"REQUEST_METHOD", "GET"}}, "http://a.example/", {}},
        {{{"https_proxy", "https://s:3"}}, "http://a.example/", {}},
        {{{"https_proxy", "https://s:3"}}, "https://a.example/", "https://s:3"},
        {{{"ALL_PROXY", "http://all:4"}}, "https://a.example/", "http://all:4"},
        {{{"all_proxy", "socks5://s:1"}}, "https://a.example/", {}},
        {{{"ALL_PROXY", "http://all:4"}, {"NO_PROXY", ".example"}}, "https://a.example/", {}},
        {{{"ALL_PROXY", "http://all:4"}, {"no_proxy", "other"}, {"NO_PROXY", ".example"}}, "https://a.example/",
         "http://all:4"},
    };
    for (const Case& c : cases) {
        // Replaces the whole map before the routes are built, so no variable of an earlier row
        // carries over.
        fake_env = c.env;
        ProxyRoutes routes = routes_from_environment(lookup);
        const ProxyEndpoint* p = routes.route(url(c.address));
        EXPECT_EQ(p ? std::optional<std::string>(p->address) : std::nullopt, c.proxy) << c.address;
    }
    // %40 and %3A encode "@" and ":", the characters that separate user, password and host in a
    // URL, so the credentials have to come back decoded.
    fake_env = {{"http_proxy", "http://us%40r:p%3Ass@p:8"}};
    const ProxyRoutes routes = routes_from_environment(lookup);
    const ProxyEndpoint* p = routes.route(url("http://x/"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->username, "us@r");
    EXPECT_EQ(p->password, "p:ss");
}

} // namespace
