#include "shell/paths.h"

#include "shell/app_context.h"

#include <glib.h>

namespace shell::paths {

std::filesystem::path config_dir() { return std::filesystem::path(g_get_user_config_dir()) / app_context().identifier; }

std::filesystem::path cache_dir() { return std::filesystem::path(g_get_user_cache_dir()) / app_context().identifier; }

std::filesystem::path data_dir() { return std::filesystem::path(g_get_user_data_dir()) / app_context().identifier; }

std::filesystem::path desktop_dir()
{
    const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
    return dir ? std::filesystem::path(dir) : std::filesystem::path(g_get_home_dir()) / "Desktop";
}

} // namespace shell::paths
