// The file-system plug-in for the pages: read, write, rename, test, stat and remove
// files within the scope of fs_scope.h. A path is absolute, or relative to a
// base folder named in the call ("AppConfig" or "Desktop"). Files the pages
// write are private to the user (0600), so the settings keep that mode
// through their temporary file and rename.
#pragma once

namespace shell::plugins {

void register_fs_plugin();

} // namespace shell::plugins
