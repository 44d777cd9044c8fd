// The asset:// scheme: serves local files to the pages, but only files inside
// one directory, the application cache directory. A page addresses a file by
// its percent-encoded absolute path as the whole URL path, the way
// encodeURIComponent writes it:
//     asset://localhost/%2Fhome%2Fu%2F.cache%2Fid%2Focr_images%2Ffullscreen.png
// The plain form asset://localhost/home/u/.cache/id/ocr_images/fullscreen.png
// names the same file. The path is decoded once and checked on its real path,
// so neither dot segments (plain or encoded) nor symbolic links lead out.
#pragma once

#include "base/result.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string_view>

namespace shell {

// The real path of the regular file that the request path names, provided it
// lies inside the real path of scope_root; otherwise an error saying why the
// request is refused (outside the scope, missing, a directory, malformed).
base::Result<std::filesystem::path> resolve_scoped_path(std::string_view request_path_percent_encoded,
                                                  const std::filesystem::path& scope_root);

// Serves files inside cache_dir with their content type; every other request
// fails.
void register_asset_protocol(WebKitWebContext* context, std::filesystem::path cache_dir);

} // namespace shell
