#include "config/config_dir.h"

#include "base/file_io.h"
#include "base/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace config {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivateDir = 0700;
constexpr mode_t kPrivateFile = 0600;

bool has_metadata(const fs::path& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

base::Result<void> create_private_dir(const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), kPrivateDir) != 0 && errno != EEXIST) {
        const int err = errno;
        return base::Error::from_errno("could not create the configuration directory " + dir.string(), err);
    }
    return {};
}

// Copies one regular file of the source directory; a partial copy is removed.
bool copy_file(int source_dir, const char* name, const fs::path& target)
{
    base::UniqueFd in(::openat(source_dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    std::string data;
    if (!in || !base::file_io::read_to_end(in.get(), data))
        return false;
    base::UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFile));
    if (!out)
        return false;
    const bool ok = base::file_io::write_fully(out.get(), data) && ::close(out.release()) == 0;
    if (!ok)
        ::unlink(target.c_str());
    return ok;
}

// The fallback when the rename failed: every regular file is copied and then
// removed from the source; links, subdirectories and failed copies stay, and
// so does the source directory holding them.
void move_regular_files(const fs::path& source, const fs::path& dir)
{
    DIR* listing = ::opendir(source.c_str());
    bool kept = listing == nullptr;
    if (listing) {
        const int source_fd = ::dirfd(listing);
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st;
            const bool regular = ::fstatat(source_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
            if (!regular || !copy_file(source_fd, name.c_str(), dir / name) ||
                ::unlinkat(source_fd, name.c_str(), 0) != 0)
                kept = true;
        }
        ::closedir(listing);
    }
    if (kept || ::rmdir(source.c_str()) != 0)
        std::fprintf(stderr, "kept %s: some of its entries could not be moved to %s\n", source.c_str(), dir.c_str());
}

} // namespace

base::Result<fs::path> prepare_config_dir(const fs::path& base, const std::string& identifier,
                                           const std::string& secondary_identifier)
{
    const fs::path dir = base / identifier;
    if (has_metadata(dir))
        return dir;
    const fs::path source = base / secondary_identifier;
    if (has_metadata(source) && ::rename(source.c_str(), dir.c_str()) == 0) {
        ::chmod(dir.c_str(), kPrivateDir);
        return dir;
    }
    if (auto created = create_private_dir(dir); !created)
        return base::make_error(created.error());
    if (has_metadata(source))
        move_regular_files(source, dir);
    return dir;
}

} // namespace config
