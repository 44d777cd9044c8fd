// What this process was started with: its arguments (the program path first),
// its working directory and its executable.
#pragma once

#include <string>
#include <vector>

namespace shell::process_info {

std::vector<std::string> own_arguments();
std::string own_cwd();

// The path of the executable file this process runs, empty when it cannot be
// read. Once an update has replaced the file, the path names the new one.
std::string own_executable();

} // namespace shell::process_info
