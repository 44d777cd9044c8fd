// The URL scope of the pages' HTTP plug-in. An entry names a base address in
// one of three ways: {"url": "<address>"}, {"endpoint": "<name>"} (an address
// of the endpoints file) or {"setting": "<key>"} (a base address the user set
// in config.json, read at each check; an empty or absent value names none).
// An address is in scope when it lies under an allowed base (same scheme,
// host and port, and a path at or below the base's) and under no denied one.
#pragma once

#include "fetch/web_url.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace fetch {

using SettingLookup = std::function<std::optional<std::string>(const std::string& key)>;

// The text settings of config.json as it is now.
SettingLookup current_settings();

bool in_scope(const WebUrl& url, const nlohmann::json& allow, const nlohmann::json& deny,
              const SettingLookup& settings);

} // namespace fetch
