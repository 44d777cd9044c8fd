// The application context: the built-in configuration, the access-control
// tables, the endpoints of remote services and the window-global API scripts,
// all compiled in. build_app_context() parses it once (start-up runs it on a
// thread with a large stack); app_context() reads it afterwards.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace shell {

struct AppContext {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::string secondary_identifier;
    std::string package_format;
    std::string dev_url;
    // The policy every app:// response carries, as the header's value; empty
    // when the configuration sets none.
    std::string content_security_policy;
    nlohmann::json plugins;       // plug-in name -> configuration
    nlohmann::json capabilities;  // grants
    nlohmann::json endpoints;     // addresses (overridable) and keys
    std::vector<std::string> window_api_scripts;
};

// Parses the compiled-in texts; a constant that does not parse is a panic that
// names it. Addresses are then overridden by the JSON file named in
// QUOLVA_ENDPOINTS_FILE, when set (keys are never taken from it).
void build_app_context();

const AppContext& app_context();

// The address of a remote service, by its name in the endpoints file.
std::string endpoint_address(const std::string& name);
// A compiled-in key, by its name in the endpoints file.
std::string endpoint_key(const std::string& name);

} // namespace shell
