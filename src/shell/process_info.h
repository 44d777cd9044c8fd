// What this process was started with: its arguments (the program path first)
// and its working directory.
#pragma once

#include <string>
#include <vector>

namespace shell::process_info {

std::vector<std::string> own_arguments();
std::string own_cwd();

} // namespace shell::process_info
