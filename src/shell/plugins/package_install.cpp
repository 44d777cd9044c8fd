/*
 * Installs a Debian package held in memory by passing it to an external installer as a temporary
 * file. The steps depend on their order: create a fresh folder, write the package, run the
 * command, remove the folder. The installer starts only when the file was written completely, and
 * an error from writing or installing is kept until the folder is gone, then returned.
 */
#include "shell/plugins/package_install.h"

#include "base/file_io.h"
#include "base/gobject_ptr.h"
#include "base/unique_fd.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace shell::plugins {
namespace {

using base::make_error;

std::string elevator()
{
#ifdef QUOLVA_TEST_BUILD
    if (const char* stand_in = std::getenv("QUOLVA_PKEXEC"); stand_in && *stand_in)
        return stand_in;
#endif
    return "pkexec";
}

// The folder and everything in it; a failure leaves a private folder behind
// in the temporary directory, which is all it can do.
void remove_folder(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

base::Result<void> write_package(const std::string& path, std::string_view package)
{
    // O_EXCL makes the open fail if anything already exists at the path, so an existing file or
    // link is never written to.
    base::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd)
        return base::Error::from_errno("the update could not be saved");
    if (!base::file_io::write_fully(fd.get(), package))
        return base::Error::from_errno("the update could not be saved");
    // A write error may surface only on close, so its result counts. release() gives up the
    // descriptor first, which keeps the destructor from closing it a second time.
    if (::close(fd.release()) != 0)
        return base::Error::from_errno("the update could not be saved");
    return {};
}

base::Result<void> run(const std::vector<std::string>& command)
{
    // The pointers refer into the strings of command, which must stay unchanged until the spawn
    // returns; the closing null marks the end of the list.
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    GError* raw = nullptr;
    int status = 0;
    // The installer's output goes where ours does; no descriptor of ours leaks to it.
    if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr,
                      &status, &raw)) {
        base::GErrorPtr error(raw);
        return make_error("the installer could not be started: " + std::string(error->message));
    }
    // This is a raw wait status: the exit code may be read only when WIFEXITED holds.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    const std::string how = WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                              : "was ended by signal " + std::to_string(WTERMSIG(status));
    return make_error("the update was not installed: " + command[0] + " " + how);
}

} // namespace

std::vector<std::string> debian_install_command(const std::string& path)
{
    return {elevator(), "dpkg", "-i", path};
}

// The bytes are not examined here, so the caller must have verified them before.
base::Result<void> install_debian_package(std::string_view package)
{
    std::string folder = std::string(g_get_tmp_dir()) + "/quolva-update-XXXXXX";
    // mkdtemp replaces the X characters in place, so folder holds the real name from here on.
    if (!::mkdtemp(folder.data()))
        return base::Error::from_errno("the update could not be saved");
    const std::string path = folder + "/update.deb";
    base::Result<void> done = write_package(path, package);
    if (done)
        done = run(debian_install_command(path));
    remove_folder(folder);
    return done;
}

} // namespace shell::plugins
