/*
 * Connects C++ handlers to WebKit's C interface for custom URI schemes. A request arrives in the
 * callback set by register_secure_scheme(), passes through answer() to the handler, and the
 * handler ends it with one of the finish functions. finish_with_bytes() only wraps its body in a
 * memory stream and leaves the response to finish_with_stream().
 */
#include "shell/uri_scheme.h"

#include "base/gobject_ptr.h"

#include <exception>

namespace shell {
namespace {

// The exception must stop here because the caller is C code. A handler may throw only while its
// request is unfinished: the catch blocks finish it, and a second finish would break the once-only
// rule.
void answer(WebKitURISchemeRequest* request, const SchemeHandler& handler) noexcept
{
    try {
        handler(request);
    } catch (const std::exception& e) {
        finish_with_error(request, G_IO_ERROR_FAILED, e.what());
    } catch (...) {
        finish_with_error(request, G_IO_ERROR_FAILED, "The request failed with an unknown error.");
    }
}

} // namespace

void register_secure_scheme(WebKitWebContext* context, const char* scheme, SchemeHandler handler)
{
    // WebKit keeps only a plain pointer, so the handler moves to the heap and the last callback
    // deletes it when the registration is released. The lambdas capture nothing, as they must
    // convert to C function pointers.
    webkit_web_context_register_uri_scheme(
        context, scheme,
        [](WebKitURISchemeRequest* request, gpointer data) {
            answer(request, *static_cast<SchemeHandler*>(data));
        },
        new SchemeHandler(std::move(handler)), [](gpointer data) { delete static_cast<SchemeHandler*>(data); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

void finish_with_bytes(WebKitURISchemeRequest* request, std::vector<unsigned char> body,
                       std::string_view content_type, const HeaderList& extra_headers)
{
    // The body is read after this function has returned, so the vector goes to the heap and is
    // deleted with the last reference to the GBytes. No bytes are copied.
    auto* owned = new std::vector<unsigned char>(std::move(body));
    const base::GBytesPtr bytes(g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::vector<unsigned char>*>(data); },
        owned));
    const auto length = static_cast<gint64>(g_bytes_get_size(bytes.get()));
    auto stream = base::GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    finish_with_stream(request, stream.get(), length, content_type, extra_headers);
}

// The length goes both to WebKit and into the Content-Length header, so it must match what the
// stream delivers. The caller keeps its own reference to the stream.
void finish_with_stream(WebKitURISchemeRequest* request, GInputStream* body, gint64 length,
                        std::string_view content_type, const HeaderList& extra_headers)
{
    auto response = base::GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(body, length));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    // A string_view need not end in NUL, which the C functions below rely on.
    const std::string type(content_type);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // Without these the page's fetch() sees no Content-Type, and streaming
    // consumers such as WebAssembly.instantiateStreaming refuse the body.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_set_content_type(headers, type.c_str(), nullptr);
    soup_message_headers_set_content_length(headers, length);
    // Appending keeps repeated names: two entries with the same name give two header lines.
    for (const auto& [name, value] : extra_headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    // The response takes ownership of the headers, so they are not released here.
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message)
{
    // The literal form takes the message as it is, so a percent sign in an exception's text is not
    // read as a format.
    const base::GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, message.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

} // namespace shell
