// The path plug-in: "plugin:path|resolve_directory" {directory} answers the
// absolute path of one of the program's folders ("AppCache", "AppConfig",
// "AppData") or the user's "Desktop"; "plugin:path|join" {paths} joins path
// pieces with "/" and drops "." and ".." segments lexically.
#pragma once

namespace shell::plugins {

void register_path_plugin();

} // namespace shell::plugins
