/*
 * Decides whether a page may touch a path. check() turns the path into the real location it leads
 * to, and allowed() compares that location's folder and name with the two root folders and, for
 * reading, with the images of the last drop. That list is shared state under dropped_mutex, and
 * allow_dropped_files() replaces it whole.
 */
#include "shell/plugins/fs_scope.h"

#include "base/ascii_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace shell::plugins::fs_scope {
namespace {

namespace fs = std::filesystem;

std::mutex dropped_mutex;
std::vector<fs::path> dropped;  // real paths

std::optional<fs::path> real_path(const fs::path& p)
{
    char buffer[PATH_MAX];
    if (!::realpath(p.c_str(), buffer))
        return std::nullopt;
    return fs::path(buffer);
}

// The real location of a path that may not exist yet: its folder resolved,
// then its last component, itself resolved when it is a link.
std::optional<fs::path> real_location(const fs::path& p)
{
    if (!p.is_absolute())
        return std::nullopt;
    const fs::path name = p.filename();
    // "/a/b/" has an empty last component and is refused like "." and "..", which would name a
    // folder other than the one resolved below.
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    auto folder = real_path(p.parent_path());
    if (!folder)
        return std::nullopt;
    fs::path location = *folder / name;
    struct stat st;
    // lstat() sees the link itself. A dangling link does not resolve and is refused, while a name
    // that does not exist yet passes through, so new files can be created.
    if (::lstat(location.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return real_path(location);
    return location;
}

bool is_export_name(const std::string& name)
{
    static constexpr std::string_view prefix = "quolva-translator-collection-";
    static constexpr std::string_view suffix = ".csv";
    // The strict comparison asks for at least one character between the 29 of the prefix and the 4
    // of the suffix: 33 fail, 34 pass.
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

bool is_image_name(const fs::path& p)
{
    const std::string extension = base::ascii_lower(p.extension().string());
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".gif";
}

bool allowed(const Roots& roots, const fs::path& location, Access access)
{
    const fs::path folder = location.parent_path();
    const std::string name = location.filename().string();
    // The roots are resolved as well, so real paths meet real paths. This folder's answer is
    // final: a dropped image lying in it stays refused.
    if (auto config = real_path(roots.config_dir); config && folder == *config)
        return name == "config.json" || name == "config.json.tmp";
    if (auto desktop = real_path(roots.desktop_dir); desktop && folder == *desktop && is_export_name(name))
        return true;
    if (access != Access::Read)
        return false;
    std::lock_guard lock(dropped_mutex);
    return std::find(dropped.begin(), dropped.end(), location) != dropped.end();
}

} // namespace

base::Result<fs::path> check(const Roots& roots, const fs::path& path, Access access)
{
    auto location = real_location(path);
    if (!location || !allowed(roots, *location, access))
        return base::make_error("forbidden path: " + path.string());
    return *location;
}

void allow_dropped_files(const std::vector<fs::path>& paths)
{
    std::vector<fs::path> images;
    for (const auto& p : paths) {
        // The name that counts is the one of the file read, not of a link to it.
        if (auto real = real_path(p); real && is_image_name(*real))
            images.push_back(*real);
    }
    std::lock_guard lock(dropped_mutex);
    dropped = std::move(images);
}

} // namespace shell::plugins::fs_scope
