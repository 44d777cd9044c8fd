// The content type that the app:// and asset:// schemes answer for a path,
// chosen by its file extension.
#pragma once

#include <string_view>

namespace shell {

// "text/html" for "/pages/index.html"; "application/octet-stream" for an
// unknown or missing extension. The extension's case does not matter.
std::string_view content_type_for_path(std::string_view path) noexcept;

} // namespace shell
