// Custom URI schemes of the shared web context: register a scheme whose
// requests a C++ handler answers, and finish a request with bytes, a stream
// or an error. Every request must be finished exactly once.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

using SchemeHandler = std::function<void(WebKitURISchemeRequest*)>;

// Registers `scheme` on the context, secure and CORS-enabled so that module
// scripts loaded with `crossorigin` are accepted. An exception escaping the
// handler finishes the request with an error instead of reaching WebKit.
void register_secure_scheme(WebKitWebContext* context, const char* scheme, SchemeHandler handler);

// Further response headers, by name and value.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Status 200 with the given body, content type and further headers.
void finish_with_bytes(WebKitURISchemeRequest* request, std::vector<unsigned char> body,
                       std::string_view content_type, const HeaderList& extra_headers = {});
void finish_with_stream(WebKitURISchemeRequest* request, GInputStream* body, gint64 length,
                        std::string_view content_type, const HeaderList& extra_headers = {});

// Fails the load with a GIO error of the given code and message.
void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message);

} // namespace shell
