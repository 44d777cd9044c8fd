// Per-user directories named after the application identifier.
#pragma once

#include <filesystem>

namespace shell::paths {

std::filesystem::path config_dir();   // $XDG_CONFIG_HOME/<identifier>
std::filesystem::path cache_dir();    // $XDG_CACHE_HOME/<identifier>
std::filesystem::path data_dir();     // $XDG_DATA_HOME/<identifier>
std::filesystem::path desktop_dir();  // the user's desktop folder

} // namespace shell::paths
