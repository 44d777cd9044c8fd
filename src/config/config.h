// The native view of config.json: the typed subset of the settings that the
// native side reads, cached until the front end announces a save.
// get_config_by_app() is the one accessor; get_config_content() answers the
// raw text for the pages.
#pragma once

#include "shell/result.h"

#include <optional>
#include <string>

namespace config {

enum class ProxyProtocol { Http, Https };

struct BasicAuth {
    std::optional<std::string> username;
    std::optional<std::string> password;
};

struct ProxyConfig {
    std::optional<bool> enabled;
    std::optional<ProxyProtocol> protocol;
    std::optional<std::string> server;
    std::optional<std::string> port;  // a text such as "1080"
    std::optional<BasicAuth> basic_auth;
    std::optional<std::string> no_proxy;
};

struct Config {
    std::optional<std::string> hotkey;
    std::optional<std::string> display_window_hotkey;
    std::optional<std::string> ocr_hotkey;
    std::optional<std::string> writing_hotkey;
    std::optional<std::string> writing_newline_hotkey;
    std::optional<bool> restore_previous_position;
    std::optional<bool> always_show_icons;
    std::optional<bool> allow_using_clipboard_when_selected_text_not_available;
    std::optional<bool> automatic_check_for_updates;
    std::optional<bool> hide_the_icon_in_the_dock;
    std::optional<ProxyConfig> proxy;
    std::optional<bool> use_compact_lookup;
};

// The cached Config, parsing config.json when the cache is empty; the error is
// the reading error ("Failed to read config file" for an unreadable file).
shell::Result<Config> get_config_by_app();

} // namespace config
