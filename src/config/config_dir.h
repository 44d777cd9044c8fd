// The configuration directory: <base>/<identifier>, private to the user
// (0700). When it is missing, the directory of the secondary identifier beside
// it is moved into its place once: renamed, or else its regular files are
// copied over and removed from it; whatever could not be copied stays there.
#pragma once

#include "base/result.h"

#include <filesystem>
#include <string>

namespace config {

base::Result<std::filesystem::path> prepare_config_dir(const std::filesystem::path& base,
                                                        const std::string& identifier,
                                                        const std::string& secondary_identifier);

} // namespace config
