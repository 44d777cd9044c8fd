// Texts of the application context, generated into the build from app/.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace shell::detail {

std::string_view builtin_config_text();
std::string_view capabilities_text();
std::string_view endpoints_text();
// Window-global API scripts in the order the configuration lists them.
std::vector<std::pair<std::string_view, std::string_view>> window_api_scripts();

// An icon as raw 8-bit RGBA pixels, row by row.
struct Image {
    int width;
    int height;
    std::string_view rgba;
};
Image window_icon();  // 32 x 32, from icons/32x32.png
Image tray_icon();    // 64 x 64, from icons/favicon.ico

} // namespace shell::detail
