// The file-system scope of the pages, checked on the real path a page's path
// resolves to (links and ".." followed): the settings files "config.json" and
// "config.json.tmp" in the configuration directory, vocabulary exports
// "quolva-translator-collection-*.csv" in the desktop folder, and, for
// reading only, an image file that the user has just dropped onto a window.
#pragma once

#include "base/result.h"

#include <filesystem>
#include <vector>

namespace shell::plugins::fs_scope {

enum class Access { Read, Write };

// Where the allowed files live; the plug-in passes the application's folders.
struct Roots {
    std::filesystem::path config_dir;
    std::filesystem::path desktop_dir;
};

// The real path to act on, or "forbidden path: <path>" for a path outside the
// scope, a relative one, or one whose folder does not resolve.
base::Result<std::filesystem::path> check(const Roots& roots, const std::filesystem::path& path, Access access);

// Replaces the files of the last drop; only those that are images are kept.
void allow_dropped_files(const std::vector<std::filesystem::path>& paths);

} // namespace shell::plugins::fs_scope
