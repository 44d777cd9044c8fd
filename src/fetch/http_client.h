// The HTTP client of the pages' requests: HTTP/1.1 over plain TCP or TLS
// (system trust, no protocol negotiation), through the proxy that its routes
// choose for each address, keeping idle connections for reuse. It adds no
// User-Agent, Accept-Encoding, Content-Type or Expect; Accept is "*/*" unless
// the request has its own. Redirects are followed here, each target checked
// and routed afresh; credentials do not follow a redirect to another origin.
// Only http and https addresses are ever requested.
#pragma once

#include "base/result.h"
#include "fetch/abort_handle.h"
#include "fetch/curl_transfer.h"
#include "fetch/proxy_rules.h"
#include "fetch/web_url.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fetch {

struct HttpRequest {
    std::string method = "GET";
    WebUrl url;
    HeaderList headers;
    std::optional<std::string> body;
    int max_redirects = 10;
    std::chrono::milliseconds connect_timeout{15000};
    // When set, each redirect target must pass it before it is requested; its
    // error ends the request.
    std::function<base::Result<void>(const WebUrl& target)> check_redirect;
};

// A response whose head is in; its body is read piece by piece. Dropping it
// before the end of the body closes the connection.
class HttpResponse {
public:
    HttpResponse(ResponseHead head, WebUrl url, std::shared_ptr<Transfer> transfer)
        : head_(std::move(head)), url_(std::move(url)), transfer_(std::move(transfer))
    {
    }

    const ResponseHead& head() const { return head_; }
    // The address that answered, after any redirects.
    const WebUrl& url() const { return url_; }
    BodyPiece next_piece(AbortHandle* abort) { return transfer_->next_piece(abort); }
    // The body on the transfer thread instead (see Transfer::stream_body).
    void stream_body(PieceSink sink) { transfer_->stream_body(std::move(sink)); }
    BodyPiece wait_streamed(AbortHandle* abort) { return transfer_->wait_streamed(abort); }

private:
    ResponseHead head_;
    WebUrl url_;
    std::shared_ptr<Transfer> transfer_;
};

class HttpClient {
public:
    // The error is the reason the client could not be built.
    static base::Result<std::shared_ptr<HttpClient>> build(ProxyRoutes routes);

    // Sends the request and waits for the head of the final response. With
    // `abort` marked, the wait ends with "Request cancelled".
    base::Result<std::unique_ptr<HttpResponse>> send(HttpRequest request, AbortHandle* abort = nullptr) const;

private:
    HttpClient(ProxyRoutes routes, std::shared_ptr<ConnectionPool> pool)
        : routes_(std::move(routes)), pool_(std::move(pool))
    {
    }

    ProxyRoutes routes_;
    std::shared_ptr<ConnectionPool> pool_;
};

// The length that a head's Content-Length announces; none when it is absent
// or no number.
std::optional<std::uint64_t> announced_length(const ResponseHead& head);

// The headers that carry a caller's credentials, which stay behind when a
// redirect leads to another origin.
bool is_credential_header(std::string_view name);

} // namespace fetch
