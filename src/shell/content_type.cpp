#include "shell/content_type.h"

#include "base/ascii_text.h"

#include <array>
#include <utility>

namespace shell {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
    {"html", "text/html"},
    {"js", "text/javascript"},
    {"css", "text/css"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"ttf", "font/ttf"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ico", "image/x-icon"},
    {"json", "application/json"},
    {"wasm", "application/wasm"},
}};

} // namespace

std::string_view content_type_for_path(std::string_view path) noexcept
{
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos) {
        const std::string_view extension = name.substr(dot + 1);
        for (const auto& [known, type] : kTypes)
            if (base::equals_ignoring_ascii_case(extension, known))
                return type;
    }
    return "application/octet-stream";
}

} // namespace shell
