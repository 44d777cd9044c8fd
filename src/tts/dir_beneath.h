// File-system work confined to one folder, relative to its descriptor: paths
// are resolved by the kernel with every symbolic link followed but never out
// of the folder (openat2 with RESOLVE_BENEATH), so neither "..", an absolute
// link nor a link pointing outside can lead a write elsewhere. Also removal
// of a whole tree, folders without write permission included.
#pragma once

#include "base/result.h"
#include "base/unique_fd.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tts {

// The folder at `path`, opened for use as the root of the calls below.
base::Result<base::UniqueFd> open_folder(const std::filesystem::path& path);

// The folder that `components` name under `root` (none: the root itself),
// with links resolved inside the root. With `create`, missing folders are made
// one at a time (mode 0755 before the umask), each inside its resolved parent.
// The error is the reason alone: "the path leads out of the destination"
// for a path that would leave the root, else the system's text.
base::Result<base::UniqueFd> folder_beneath(int root, const std::vector<std::string>& components, bool create);

// Removes `path` with everything under it, without following links and making
// folders writable first; a missing path is no error.
base::Result<void> remove_tree(const std::filesystem::path& path);

} // namespace tts
