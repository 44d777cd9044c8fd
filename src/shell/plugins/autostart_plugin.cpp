#include "shell/plugins/autostart_plugin.h"

#include "shell/app_context.h"
#include "shell/ipc.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace shell::plugins {
namespace {

namespace fs = std::filesystem;

std::mutex launch_mutex;
std::vector<std::string> launch_arguments;

// One argument of an Exec key: quoted only when it holds a reserved
// character, then with `"`, `` ` ``, `$` and `\` escaped; "%" is doubled.
// The key's string value then escapes backslashes and control characters.
std::string exec_argument(const std::string& arg)
{
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool quote = arg.empty() || arg.find_first_of(reserved) != std::string::npos;
    if (quote)
        quoted += '"';
    for (char c : arg) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    if (quote)
        quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return value;
}

base::Result<std::string> own_executable()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return base::Error::from_errno("could not find the program's own file");
    return std::string(buffer, static_cast<size_t>(n));
}

base::Result<void> enable()
{
    auto executable = own_executable();
    if (!executable)
        return base::make_error(executable.error());
    std::vector<std::string> args;
    {
        std::lock_guard lock(launch_mutex);
        args = launch_arguments;
    }
    const fs::path entry = autostart_entry_path();
    std::error_code ec;
    fs::create_directories(entry.parent_path(), ec);
    const std::string text = autostart_entry(app_context().product_name, *executable, args);
    GError* error = nullptr;
    // Written to a temporary file and renamed, so a session starting meanwhile never reads half an entry.
    if (!g_file_set_contents_full(entry.c_str(), text.data(), static_cast<gssize>(text.size()),
                                  G_FILE_SET_CONTENTS_CONSISTENT, 0644, &error)) {
        std::string reason = error ? error->message : "unknown failure";
        g_clear_error(&error);
        return base::make_error("could not write the autostart entry: " + reason);
    }
    return {};
}

base::Result<void> disable()
{
    const fs::path entry = autostart_entry_path();
    if (::unlink(entry.c_str()) != 0 && errno != ENOENT)
        return base::Error::from_errno("could not remove the autostart entry");
    return {};
}

bool is_enabled()
{
    struct stat st;
    return ::stat(autostart_entry_path().c_str(), &st) == 0;
}

void answer(const ipc::Invocation& call, base::Result<void> done)
{
    if (done)
        call.resolve(nullptr);
    else
        call.reject(done.error());
}

} // namespace

fs::path autostart_entry_path()
{
    return fs::path(g_get_user_config_dir()) / "autostart" / (app_context().identifier + ".desktop");
}

std::string autostart_entry(const std::string& name, const std::string& executable,
                            const std::vector<std::string>& args)
{
    std::string exec = exec_argument(executable);
    for (const auto& arg : args)
        exec += " " + exec_argument(arg);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" + name + "\n"
           "Exec=" + exec + "\n"
           "StartupNotify=false\n"
           "Terminal=false\n";
}

void register_autostart_plugin(std::vector<std::string> launch_args)
{
    {
        std::lock_guard lock(launch_mutex);
        launch_arguments = std::move(launch_args);
    }
    ipc::register_plugin_command("plugin:autostart|enable", [](const ipc::Invocation& call) { answer(call, enable()); });
    ipc::register_plugin_command("plugin:autostart|disable", [](const ipc::Invocation& call) { answer(call, disable()); });
    ipc::register_plugin_command("plugin:autostart|is_enabled",
                                 [](const ipc::Invocation& call) { call.resolve(is_enabled()); });
}

} // namespace shell::plugins
