// One running instance per user session. The first start listens on a 0600
// Unix socket in the runtime directory (without one, in a private folder under
// /tmp); a later start hands its arguments and working directory over to it
// and ends with status 0 before any window exists. Whatever else is found at
// the socket's path (a socket nobody listens on, a file, a link) is replaced.
// Works without a session bus.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shell::plugins {

// Called on the GUI thread of the running instance for every later start.
using SecondStartCallback = std::function<void(const std::vector<std::string>& args, const std::string& cwd)>;

// In a later start this hands over and ends the process (status 0). In the
// first start it begins listening and returns.
void register_single_instance_plugin(SecondStartCallback callback);

} // namespace shell::plugins
