/*
 * Gives the pages the location of a few named folders and joins path pieces for them. Folder names
 * are matched against a fixed list, and an unknown one is refused. Joining works on the text
 * alone, so the result need not exist.
 */
#include "shell/plugins/path_plugin.h"

#include "shell/ipc.h"
#include "shell/paths.h"

#include <filesystem>
#include <optional>

namespace shell::plugins {
namespace {

using json = nlohmann::ordered_json;

// Names match exactly, including their case; a value that is not a text equals none of them and
// gives nullopt.
std::optional<std::filesystem::path> directory_named(const json& name)
{
    if (name == "AppCache")
        return paths::cache_dir();
    if (name == "AppConfig")
        return paths::config_dir();
    if (name == "AppData")
        return paths::data_dir();
    if (name == "Desktop")
        return paths::desktop_dir();
    return std::nullopt;
}

} // namespace

void register_path_plugin()
{
    ipc::register_plugin_command("plugin:path|resolve_directory", [](const ipc::Invocation& call) {
        auto directory = directory_named(call.args().value("directory", json()));
        if (!directory)
            return call.reject("unknown directory: AppCache, AppConfig, AppData or Desktop is expected");
        call.resolve(directory->string());
    });
    ipc::register_plugin_command("plugin:path|join", [](const ipc::Invocation& call) {
        const json& pieces = call.args().value("paths", json());
        if (!pieces.is_array() || pieces.empty())
            return call.reject("invalid args for join: a list of path texts is required");
        std::filesystem::path joined;
        for (const auto& piece : pieces) {
            if (!piece.is_string())
                return call.reject("invalid args for join: a list of path texts is required");
            // An absolute piece replaces everything joined before it: "/a" and then "/b" gives
            // "/b".
            joined /= piece.get<std::string>();
        }
        // The pieces "/a", "b" and "../c" join to "/a/b/../c", which becomes "/a/c"; symbolic
        // links are not consulted.
        call.resolve(joined.lexically_normal().string());
    });
}

} // namespace shell::plugins
