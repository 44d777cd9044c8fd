// Installs an update as a Debian package: the verified bytes are written to a
// private folder (0700) under the temporary directory, "pkexec dpkg -i
// <file>" installs them with the user's authorisation, and the folder is
// removed again whatever happened. Blocks until the installer has ended.
//
// The test build lets QUOLVA_PKEXEC name a program that stands in for pkexec
// (it receives "dpkg", "-i" and the file, as pkexec would); the release build
// always runs pkexec.
#pragma once

#include "base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell::plugins {

// The command line that installs the package file at `path`.
std::vector<std::string> debian_install_command(const std::string& path);

base::Result<void> install_debian_package(std::string_view package);

} // namespace shell::plugins
