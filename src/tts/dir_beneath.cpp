/*
 * Opens, creates and removes folders relative to open descriptors. folder_beneath walks down one
 * component at a time and has the kernel resolve the growing path from the root at each step.
 * remove_tree opens the parent folder and lets remove_entry recurse, children before their folder.
 */
#include "tts/dir_beneath.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace tts {
namespace {

using base::UniqueFd;

// glibc 2.36 has no wrapper for openat2.
int open_beneath(int root, const std::string& relative)
{
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    // RESOLVE_BENEATH makes the kernel refuse a resolution that leaves the root, absolute links
    // included; magic links such as those in /proc/self/fd are refused too.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, root, relative.empty() ? "." : relative.c_str(), &how, sizeof how));
}

base::Error beneath_error(int err)
{
    // The kernel reports an escape as EXDEV, whose standard text would speak of a cross-device
    // link.
    if (err == EXDEV)
        return base::make_error("the path leads out of the destination");
    return base::make_error(std::strerror(err));
}

base::Result<void> remove_entry(int parent, const char* name)
{
    struct stat st{};
    // A link is examined as itself, so a link to a folder falls through to the plain unlink below
    // and its target stays.
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? base::Result<void>() : base::Error::from_errno(name);
    if (S_ISDIR(st.st_mode)) {
        ::fchmodat(parent, name, 0700, 0);  // its entries can go only from a writable folder
        UniqueFd fd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd)
            return base::Error::from_errno(name);
        // closedir also closes the descriptor the stream was made from, so it gets a duplicate and
        // fd stays usable for the recursion.
        DIR* dir = ::fdopendir(::dup(fd.get()));
        if (!dir)
            return base::Error::from_errno(name);
        // Names are gathered before anything is deleted, since it is unspecified what readdir
        // returns for entries removed during the walk.
        std::vector<std::string> names;
        while (dirent* entry = ::readdir(dir)) {
            std::string_view n = entry->d_name;
            if (n != "." && n != "..")
                names.emplace_back(n);
        }
        ::closedir(dir);
        for (const auto& child : names)
            if (auto removed = remove_entry(fd.get(), child.c_str()); !removed)
                return removed;
        if (::unlinkat(parent, name, AT_REMOVEDIR) != 0)
            return base::Error::from_errno(name);
        return {};
    }
    if (::unlinkat(parent, name, 0) != 0 && errno != ENOENT)
        return base::Error::from_errno(name);
    return {};
}

} // namespace

base::Result<UniqueFd> open_folder(const std::filesystem::path& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return base::Error::from_errno(path.string());
    return fd;
}

base::Result<UniqueFd> folder_beneath(int root, const std::vector<std::string>& components, bool create)
{
    std::string relative;
    // A duplicate, so the caller keeps its root; with no components it is the answer itself.
    UniqueFd parent(::dup(root));
    if (!parent)
        return base::make_error(std::strerror(errno));
    for (const auto& name : components) {
        std::string path = relative.empty() ? name : relative + "/" + name;
        UniqueFd folder(open_beneath(root, path));
        // A dangling link gives ENOENT too: mkdirat then fails with EEXIST, the second open fails
        // again, and that error is returned.
        if (!folder && errno == ENOENT && create) {
            // Made inside the resolved parent, then resolved again from the
            // root: a link in its place still cannot lead out.
            if (::mkdirat(parent.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
                return base::make_error(std::strerror(errno));
            folder = UniqueFd(open_beneath(root, path));
        }
        if (!folder)
            return beneath_error(errno);
        parent = std::move(folder);
        relative = std::move(path);
    }
    return parent;
}

base::Result<void> remove_tree(const std::filesystem::path& path)
{
    auto parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    UniqueFd fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return errno == ENOENT ? base::Result<void>() : base::Error::from_errno(parent.string());
    return remove_entry(fd.get(), path.filename().c_str());
}

} // namespace tts
