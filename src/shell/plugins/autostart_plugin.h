// The autostart plug-in: an XDG autostart entry that starts this executable at
// login with the launch arguments given at registration. The pages enable,
// disable and ask about it.
#pragma once

#include "base/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace shell::plugins {

void register_autostart_plugin(std::vector<std::string> launch_args);

// $XDG_CONFIG_HOME/autostart/<identifier>.desktop
std::filesystem::path autostart_entry_path();

// The text of the entry for `executable` started with `args`.
std::string autostart_entry(const std::string& name, const std::string& executable,
                            const std::vector<std::string>& args);

} // namespace shell::plugins
