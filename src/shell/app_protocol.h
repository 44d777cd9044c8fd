// The app:// scheme: serves the embedded front end to the web views, pages
// loaded as app://localhost/pages/index.html. resolve_app_request is the pure
// part (which asset answers a path); register_app_protocol installs the
// handler on the shared web context. Every response carries the built-in
// configuration's content-security policy.
#pragma once

#include "shell/asset_table.h"

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct AppResponse {
    const EmbeddedAsset* asset;
    std::string_view content_type;
};

// Tries the path as it stands, then with ".html" added, then followed by
// "/index.html", then "/index.html"; the first key found answers.
std::optional<AppResponse> resolve_app_request(std::string_view path);

void register_app_protocol(WebKitWebContext* context);

// Where windows load their pages from: "app://localhost", or the front end's
// development server in a development build.
std::string page_base_url();

} // namespace shell
