#include "fetch/update_transport.h"

#include "fetch/client_cache.h"
#include "fetch/http_client.h"
#include "fetch/web_url.h"

namespace fetch {
namespace {

using base::make_error;
using shell::plugins::DownloadProgress;

base::Result<std::string> get(const std::string& address, const DownloadProgress* progress)
{
    auto url = parse_web_url(address);
    if (!url)
        return make_error("the address is not valid: " + url.error());
    if (url->scheme != "http" && url->scheme != "https")
        return make_error(url->redacted() + " is neither an http nor an https address");
    auto client = get_client();
    if (!client)
        return make_error(client.error());
    HttpRequest request;
    request.url = *url;
    auto response = (*client)->send(std::move(request));
    if (!response)
        return make_error(url->redacted() + ": " + response.error());
    const ResponseHead& head = (*response)->head();
    if (head.status < 200 || head.status > 299)
        return make_error((*response)->url().redacted() + " answered HTTP status " + std::to_string(head.status));
    if (progress && progress->started)
        progress->started(announced_length(head));
    std::string body;
    for (;;) {
        BodyPiece piece = (*response)->next_piece(nullptr);
        if (piece.kind == BodyPiece::Kind::failed)
            return make_error((*response)->url().redacted() + ": " + piece.bytes);
        if (piece.kind == BodyPiece::Kind::end)
            return body;
        body += piece.bytes;
        if (progress && progress->chunk)
            progress->chunk(piece.bytes.size());
    }
}

} // namespace

shell::plugins::UpdaterTransport update_transport() { return {get}; }

} // namespace fetch
