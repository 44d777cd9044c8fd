#include "shell/plugins/fs_plugin.h"

#include "base/file_io.h"
#include "base/gobject_ptr.h"
#include "base/unique_fd.h"
#include "base/utf8.h"
#include "shell/ipc.h"
#include "shell/paths.h"
#include "shell/plugins/fs_scope.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace shell::plugins {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using fs_scope::Access;

constexpr mode_t kPrivateFile = 0600;

fs_scope::Roots roots() { return {paths::config_dir(), paths::desktop_dir()}; }

base::Result<std::string> text_arg(const json& args, const char* key, const char* command)
{
    if (!args.is_object() || !args.contains(key) || !args[key].is_string())
        return base::make_error(std::string("invalid args for ") + command + ": `" + key + "` must be a text");
    return args[key].get<std::string>();
}

// The page's path joined to its base folder, when the call names one.
base::Result<fs::path> page_path(const json& args, const char* key, const char* command)
{
    auto path = text_arg(args, key, command);
    if (!path)
        return base::make_error(path.error());
    const json base = args.is_object() ? args.value("baseDir", json()) : json();
    if (base.is_null())
        return fs::path(*path);
    if (fs::path(*path).is_absolute())
        return base::make_error(std::string("invalid args for ") + command + ": a path with a base folder must be relative");
    if (base == "AppConfig")
        return paths::config_dir() / *path;
    if (base == "Desktop")
        return paths::desktop_dir() / *path;
    return base::make_error(std::string("invalid args for ") + command + ": unknown base folder");
}

base::Result<fs::path> scoped(const json& args, const char* key, const char* command, Access access)
{
    auto path = page_path(args, key, command);
    if (!path)
        return base::make_error(path.error());
    return fs_scope::check(roots(), *path, access);
}

// "<what> <file>: <reason>" for the errno of the call that just failed.
base::Error os_error(const char* what, const fs::path& file)
{
    const int err = errno;
    return base::Error::from_errno(what + file.string(), err);
}

base::Result<std::string> read_all(const fs::path& file)
{
    base::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return os_error("could not open ", file);
    std::string data;
    if (!base::file_io::read_to_end(fd.get(), data))
        return os_error("could not read ", file);
    return data;
}

// The page's file, within the scope, read whole.
base::Result<std::pair<fs::path, std::string>> read_scoped(const json& args, const char* command)
{
    auto file = scoped(args, "path", command, Access::Read);
    if (!file)
        return base::make_error(file.error());
    auto data = read_all(*file);
    if (!data)
        return base::make_error(data.error());
    return std::pair{std::move(*file), std::move(*data)};
}

base::Result<void> write_all(const fs::path& file, const std::string& data)
{
    base::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kPrivateFile));
    if (!fd)
        return os_error("could not open ", file);
    // An existing file may have been made with looser permissions.
    if (::fchmod(fd.get(), kPrivateFile) != 0)
        return os_error("could not make private ", file);
    if (!base::file_io::write_fully(fd.get(), data) || ::close(fd.release()) != 0)
        return os_error("could not write ", file);
    return {};
}

template <typename Fn>
void answer(const ipc::Invocation& call, Fn&& fn)
{
    base::Result<json> result = fn(call.args());
    if (result)
        call.resolve(std::move(*result));
    else
        call.reject(result.error());
}

base::Result<json> write_text_file(const json& args)
{
    auto contents = text_arg(args, "contents", "write_text_file");
    if (!contents)
        return base::make_error(contents.error());
    auto file = scoped(args, "path", "write_text_file", Access::Write);
    if (!file)
        return base::make_error(file.error());
    if (auto written = write_all(*file, *contents); !written)
        return base::make_error(written.error());
    return json(nullptr);
}

base::Result<json> read_text_file(const json& args)
{
    auto read = read_scoped(args, "read_text_file");
    if (!read)
        return base::make_error(read.error());
    auto& [file, text] = *read;
    if (!base::is_valid_utf8(text))
        return base::make_error("the file is not UTF-8 text: " + file.string());
    return json(std::move(text));
}

// Bytes travel as base64; the page script turns them into a Uint8Array.
base::Result<json> read_file(const json& args)
{
    auto read = read_scoped(args, "read_file");
    if (!read)
        return base::make_error(read.error());
    const std::string& data = read->second;
    const base::GCharPtr encoded(g_base64_encode(reinterpret_cast<const guchar*>(data.data()), data.size()));
    return json(encoded.get());
}

base::Result<json> rename_file(const json& args)
{
    auto from = scoped(args, "oldPath", "rename", Access::Write);
    if (!from)
        return base::make_error(from.error());
    auto to = scoped(args, "newPath", "rename", Access::Write);
    if (!to)
        return base::make_error(to.error());
    if (::rename(from->c_str(), to->c_str()) != 0)
        return os_error("could not rename ", *from);
    return json(nullptr);
}

base::Result<json> exists(const json& args)
{
    auto file = scoped(args, "path", "exists", Access::Read);
    if (!file)
        return base::make_error(file.error());
    struct stat st;
    return json(::stat(file->c_str(), &st) == 0);
}

// What a page needs to know of a file before it reads it: its kind and size.
base::Result<json> stat_file(const json& args)
{
    auto file = scoped(args, "path", "stat", Access::Read);
    if (!file)
        return base::make_error(file.error());
    struct stat st;
    if (::stat(file->c_str(), &st) != 0)
        return os_error("could not read the status of ", *file);
    return json{{"isFile", S_ISREG(st.st_mode)}, {"isDirectory", S_ISDIR(st.st_mode)}, {"size", st.st_size}};
}

base::Result<json> remove_file(const json& args)
{
    auto file = scoped(args, "path", "remove", Access::Write);
    if (!file)
        return base::make_error(file.error());
    if (::unlink(file->c_str()) != 0)
        return os_error("could not remove ", *file);
    return json(nullptr);
}

} // namespace

void register_fs_plugin()
{
    const std::pair<const char*, base::Result<json> (*)(const json&)> commands[] = {
        {"plugin:fs|write_text_file", write_text_file}, {"plugin:fs|read_text_file", read_text_file},
        {"plugin:fs|read_file", read_file},             {"plugin:fs|rename", rename_file},
        {"plugin:fs|exists", exists},                   {"plugin:fs|remove", remove_file},
        {"plugin:fs|stat", stat_file},
    };
    for (const auto& [key, fn] : commands)
        ipc::register_plugin_command(key, [fn](const ipc::Invocation& call) { answer(call, fn); });
}

} // namespace shell::plugins
