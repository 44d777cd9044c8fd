#include "fetch/http_client.h"

#include "base/ascii_text.h"

#include <algorithm>
#include <charconv>

namespace fetch {
namespace {

using base::make_error;

// A redirect's body is read to its end, so that its connection can serve the
// next request, unless it is longer than this.
constexpr std::size_t kRedirectBodyLimit = 64 * 1024;

bool is_redirect(std::uint16_t status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::string> header_value(const HeaderList& headers, std::string_view name)
{
    for (const auto& [n, v] : headers)
        if (base::ascii_lower(n) == name)
            return v;
    return std::nullopt;
}

void drain(HttpResponse& response, AbortHandle* abort)
{
    std::size_t read = 0;
    while (read <= kRedirectBodyLimit) {
        BodyPiece piece = response.next_piece(abort);
        if (piece.kind != BodyPiece::Kind::data)
            return;
        read += piece.bytes.size();
    }
}

// How the request changes for the next hop of a redirect.
void follow(HttpRequest& request, std::uint16_t status, const WebUrl& from, WebUrl to)
{
    const bool to_get = (status == 303 && request.method != "HEAD") ||
                        ((status == 301 || status == 302) && request.method == "POST");
    if (to_get) {
        request.method = "GET";
        request.body.reset();
        std::erase_if(request.headers, [](const auto& h) {
            const std::string n = base::ascii_lower(h.first);
            return n == "content-type" || n == "content-length" || n == "content-encoding" ||
                   n == "content-language" || n == "content-location";
        });
    }
    if (to.origin() != from.origin())
        std::erase_if(request.headers, [](const auto& h) { return is_credential_header(h.first); });
    request.url = std::move(to);
}

} // namespace

std::optional<std::uint64_t> announced_length(const ResponseHead& head)
{
    for (const auto& [name, value] : head.headers) {
        if (!base::equals_ignoring_ascii_case(name, "content-length"))
            continue;
        std::uint64_t length = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error == std::errc() && end == value.data() + value.size())
            return length;
        return std::nullopt;
    }
    return std::nullopt;
}

bool is_credential_header(std::string_view name)
{
    const std::string n = base::ascii_lower(name);
    return n == "authorization" || n == "proxy-authorization" || n == "cookie" ||
           n.find("api-key") != std::string::npos || n.find("api_key") != std::string::npos ||
           n.find("apikey") != std::string::npos;
}

base::Result<std::shared_ptr<HttpClient>> HttpClient::build(ProxyRoutes routes)
{
    auto pool = ConnectionPool::create();
    if (!pool)
        return make_error("the HTTP library could not set up a connection pool");
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(routes), std::move(pool)));
}

base::Result<std::unique_ptr<HttpResponse>> HttpClient::send(HttpRequest request, AbortHandle* abort) const
{
    int followed = 0;
    for (;;) {
        const WebUrl& url = request.url;
        if (url.scheme != "http" && url.scheme != "https")
            return make_error("the address " + url.redacted() + " is neither http nor https");
        TransferOrder order;
        order.method = request.method;
        order.url = url.without_fragment();
        order.url_for_text = url.redacted();
        order.headers = request.headers;
        order.body = request.body;
        order.connect_timeout = request.connect_timeout;
        if (const ProxyEndpoint* proxy = routes_.route(url))
            order.proxy = *proxy;
        auto transfer = Transfer::start(std::move(order), pool_);
        auto head = transfer->head(abort);
        if (!head)
            return make_error(head.error());
        const std::uint16_t status = head->status;
        auto location = header_value(head->headers, "location");
        auto response = std::make_unique<HttpResponse>(std::move(*head), url, std::move(transfer));
        if (!is_redirect(status) || !location || request.max_redirects <= 0)
            return response;
        if (followed == request.max_redirects)
            return make_error("too many redirects (more than " + std::to_string(request.max_redirects) +
                              "), the last from " + url.redacted());
        auto next = parse_web_url(*location, &url);
        if (!next)
            return make_error("the redirect from " + url.redacted() + " leads to an invalid address: " +
                              next.error());
        if (request.check_redirect)
            if (auto allowed = request.check_redirect(*next); !allowed)
                return make_error(allowed.error());
        drain(*response, abort);
        if (abort && abort->aborted())
            return make_error("Request cancelled");
        const WebUrl from = url;
        follow(request, status, from, std::move(*next));
        ++followed;
    }
}

} // namespace fetch
