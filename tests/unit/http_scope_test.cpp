/*
 * Checks which web addresses a request may reach. Each address is parsed by parse_web_url and then
 * judged by in_scope against allowed bases, denied bases and a lookup that turns a setting's name
 * into a base address. An address passes only when it lies under an allowed base and under no
 * denied one.
 */
#include "fetch/http_scope.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using fetch::in_scope;
using fetch::parse_web_url;

TEST(HttpScope, AnAddressMustLieUnderAnAllowedBaseAndNoDeniedOne)
{
    const std::map<std::string, std::string> config = {{"apiURL", "http://127.0.0.1:8080/openai/"}, {"empty", ""}};
    // Answers nullopt for a name not in `config`, which is what the "absent" entry below meets.
    auto settings = [&](const std::string& key) -> std::optional<std::string> {
        auto it = config.find(key);
        return it == config.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const nlohmann::json allow = {{{"url", "https://api.example.com"}},
                                  {{"url", "https://openrouter.example/api"}},
                                  {{"setting", "apiURL"}},
                                  {{"setting", "empty"}},
                                  {{"setting", "absent"}}};
    const nlohmann::json deny = {{{"url", "https://api.example.com/admin"}}};
    struct Case {
        const char* address;
        bool allowed;
    };
    // The host is compared without regard to case, and 443 counts as the https default. Scheme and
    // any other port must match. A base path matches whole segments: /api covers /api/v1/models
    // but not /apix. In the @ case the host is evil.test, since what precedes the @ is user
    // information.
    const std::vector<Case> cases = {
        {"https://api.example.com/v1/models", true},
        {"https://API.example.com:443/", true},
        {"https://api.example.com/admin/users", false},
        {"http://api.example.com/v1", false},
        {"https://api.example.com:8443/v1", false},
        {"https://api.example.com.evil.test/", false},
        {"https://api.example.com@evil.test/", false},
        {"https://openrouter.example/api/v1/models", true},
        {"https://openrouter.example/apix", false},
        {"https://openrouter.example/", false},
        {"http://127.0.0.1:8080/openai/v1/models", true},
        {"http://127.0.0.1:8080/other", false},
        {"http://127.0.0.1/openai/v1", false},
    };
    for (const Case& c : cases) {
        auto url = parse_web_url(c.address);
        ASSERT_TRUE(url) << c.address;
        EXPECT_EQ(in_scope(*url, allow, deny, settings), c.allowed) << c.address;
    }
}

} // namespace
