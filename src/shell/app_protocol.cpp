#include "shell/app_protocol.h"

#include "shell/app_context.h"
#include "shell/content_type.h"
#include "shell/uri_scheme.h"

#include <array>

namespace shell {

std::optional<AppResponse> resolve_app_request(std::string_view path)
{
    const std::string as_is(path);
    const std::array<std::string, 4> candidates{as_is, as_is + ".html", as_is + "/index.html", "/index.html"};
    for (const std::string& candidate : candidates)
        if (const EmbeddedAsset* asset = find_asset(candidate))
            return AppResponse{asset, content_type_for_path(asset->key)};
    return std::nullopt;
}

void register_app_protocol(WebKitWebContext* context)
{
    register_secure_scheme(context, "app", [](WebKitURISchemeRequest* request) {
        const char* raw_path = webkit_uri_scheme_request_get_path(request);
        const std::string_view path = raw_path ? raw_path : "/";
        const std::optional<AppResponse> found = resolve_app_request(path);
        if (!found) {
            finish_with_error(request, G_IO_ERROR_NOT_FOUND,
                              "No embedded asset answers " + std::string(path) + ".");
            return;
        }
        base::Result<std::vector<unsigned char>> body = decompress_asset(*found->asset);
        if (!body) {
            finish_with_error(request, G_IO_ERROR_INVALID_DATA, body.error());
            return;
        }
        // On every response, not only the pages': a worker takes its policy
        // from its own script's response.
        const std::string& policy = app_context().content_security_policy;
        HeaderList headers;
        if (!policy.empty())
            headers.emplace_back("Content-Security-Policy", policy);
        finish_with_bytes(request, std::move(body).value(), found->content_type, headers);
    });
}

std::string page_base_url()
{
#ifdef QUOLVA_DEV_SERVER
    return "http://localhost:3333";
#else
    return "app://localhost";
#endif
}

} // namespace shell
