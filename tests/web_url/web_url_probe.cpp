// Reads one JSON array per line, [input] or [input, base], and answers one JSON
// object per line with the fields of the URL API as a browser shows them, or
// {"failure": true}. The comparison script feeds the same table to Node's URL.
#include "fetch/web_url.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <string>

namespace {

using fetch::parse_web_url;
using fetch::WebUrl;

std::string prefixed(char mark, const std::optional<std::string>& part)
{
    return part && !part->empty() ? mark + *part : "";
}

nlohmann::json fields(const WebUrl& url)
{
    const std::string port = url.port ? std::to_string(*url.port) : "";
    return {
        {"href", url.href()},
        {"protocol", url.scheme + ":"},
        {"username", url.username},
        {"password", url.password},
        {"host", url.host + (port.empty() ? "" : ":" + port)},
        {"hostname", url.host},
        {"port", port},
        {"pathname", url.path()},
        {"search", prefixed('?', url.query)},
        {"hash", prefixed('#', url.fragment)},
    };
}

nlohmann::json answer(const nlohmann::json& entry)
{
    const nlohmann::json failure = {{"failure", true}};
    std::optional<WebUrl> base;
    if (entry.size() > 1) {
        auto parsed = parse_web_url(entry[1].get<std::string>());
        if (!parsed)
            return failure;
        base = std::move(*parsed);
    }
    auto url = parse_web_url(entry[0].get<std::string>(), base ? &*base : nullptr);
    return url ? fields(*url) : failure;
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        auto entry = nlohmann::json::parse(line, nullptr, false);
        const bool well_formed = entry.is_array() && !entry.empty() && entry.size() <= 2 &&
                                 std::all_of(entry.begin(), entry.end(), [](const auto& e) { return e.is_string(); });
        if (!well_formed) {
            std::cerr << "not an [input] or [input, base] array: " << line << "\n";
            return 2;
        }
        std::cout << answer(entry).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
    return 0;
}
