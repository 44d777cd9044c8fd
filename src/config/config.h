// The native view of config.json: the typed subset of the settings that the
// native side reads, cached in CONFIG_CACHE until the front end announces a
// save. get_config_by_app() is the one accessor; get_config_content() answers
// the raw text for the pages.
#pragma once

#include "base/result.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace config {

enum class ProxyProtocol { Http, Https };

struct BasicAuth {
    std::optional<std::string> username;
    std::optional<std::string> password;

    bool operator==(const BasicAuth&) const = default;
};

struct ProxyConfig {
    std::optional<bool> enabled;
    std::optional<ProxyProtocol> protocol;
    std::optional<std::string> server;
    std::optional<std::string> port;  // a text such as "1080"
    std::optional<BasicAuth> basic_auth;
    std::optional<std::string> no_proxy;

    bool operator==(const ProxyConfig&) const = default;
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

    bool operator==(const Config&) const = default;
};

// The process-wide cache of the parsed Config. A reader that found it empty
// notes the generation before reading the file and stores its result only if
// no clear came in between, so a clear racing a reader never leaves the older
// content cached.
class ConfigCache {
public:
    std::optional<Config> get();
    std::uint64_t generation();
    void store(Config config, std::uint64_t read_generation);
    void clear();

private:
    std::mutex mutex_;
    std::optional<Config> value_;
    std::uint64_t generation_ = 0;
};

extern ConfigCache CONFIG_CACHE;

// The text of config.json in the configuration directory, after moving the
// earlier directory into place, creating a missing file and repairing one
// that is not JSON; the error is "Failed to read config file".
base::Result<std::string> get_config_content_by_app();

// The cached Config, parsing config.json when the cache is empty; the error is
// the reading error ("Failed to read config file" for an unreadable file).
// A file that does not fit Config reads as the all-unset Config.
base::Result<Config> get_config_by_app();

// The raw text for the pages; "{}" whenever the file cannot be read.
std::string get_config_content();

// Empties CONFIG_CACHE; the next get_config_by_app() reads the file again.
void clear_config_cache();

} // namespace config
