#include "fetch/http_scope.h"

#include "config/config.h"
#include "shell/app_context.h"

#include <algorithm>
#include <memory>

namespace fetch {
namespace {

std::optional<std::string> base_of(const nlohmann::json& entry, const SettingLookup& settings)
{
    if (!entry.is_object())
        return std::nullopt;
    if (auto it = entry.find("url"); it != entry.end() && it->is_string())
        return it->get<std::string>();
    if (auto it = entry.find("endpoint"); it != entry.end() && it->is_string())
        return shell::endpoint_address(it->get<std::string>());
    if (auto it = entry.find("setting"); it != entry.end() && it->is_string())
        return settings(it->get<std::string>());
    return std::nullopt;
}

bool under(const WebUrl& url, const std::string& base_text)
{
    if (base_text.empty())
        return false;
    auto base = parse_web_url(base_text);
    if (!base || base->opaque_path || url.opaque_path || base->scheme != url.scheme || base->host != url.host ||
        base->effective_port() != url.effective_port())
        return false;
    std::vector<std::string> prefix = base->segments;
    if (!prefix.empty() && prefix.back().empty())
        prefix.pop_back();
    return prefix.size() <= url.segments.size() && std::equal(prefix.begin(), prefix.end(), url.segments.begin());
}

bool any_under(const WebUrl& url, const nlohmann::json& entries, const SettingLookup& settings)
{
    if (!entries.is_array())
        return false;
    return std::any_of(entries.begin(), entries.end(), [&](const nlohmann::json& entry) {
        auto base = base_of(entry, settings);
        return base && under(url, *base);
    });
}

} // namespace

SettingLookup current_settings()
{
    auto parsed = std::make_shared<nlohmann::json>(nlohmann::json::parse(config::get_config_content(), nullptr, false));
    return [parsed](const std::string& key) -> std::optional<std::string> {
        if (!parsed->is_object())
            return std::nullopt;
        auto it = parsed->find(key);
        if (it == parsed->end() || !it->is_string())
            return std::nullopt;
        return it->get<std::string>();
    };
}

bool in_scope(const WebUrl& url, const nlohmann::json& allow, const nlohmann::json& deny,
              const SettingLookup& settings)
{
    return any_under(url, allow, settings) && !any_under(url, deny, settings);
}

} // namespace fetch
