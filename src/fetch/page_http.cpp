#include "fetch/page_http.h"

#include "fetch/client_cache.h"
#include "fetch/http_scope.h"
#include "fetch/http_tokens.h"

namespace fetch {
namespace {

using base::make_error;
using shell::plugins::HttpExchange;
using shell::plugins::HttpPluginHead;
using shell::plugins::HttpPluginRequest;
using shell::plugins::HttpScope;

// The pages' clients, one per proxy option, beside the streamed requests' ones.
ClientCache PAGE_CLIENTS(4);

base::Result<std::optional<ProxyRule>> rule_from(const nlohmann::json& option)
{
    if (option.is_null())
        return std::optional<ProxyRule>();
    if (!option.is_object() || !option.contains("url") || !option["url"].is_string())
        return make_error("invalid proxy option: each proxy needs a `url` text");
    auto endpoint = proxy_endpoint(option["url"].get<std::string>());
    if (!endpoint)
        return make_error("invalid proxy option: " + endpoint.error());
    const auto auth = option.value("basicAuth", nlohmann::json());
    if (auth.is_object()) {
        const std::string username = auth.value("username", std::string());
        if (!username.empty()) {
            endpoint->username = username;
            endpoint->password = auth.value("password", std::string());
        }
    }
    return std::optional<ProxyRule>(ProxyRule{*endpoint, NoProxyList::parse(option.value("noProxy", std::string()))});
}

base::Result<ProxyRoutes> routes_from(const nlohmann::json& proxy)
{
    if (proxy.is_null())
        return routes_from_environment();
    if (!proxy.is_object())
        return make_error("invalid proxy option: it must be an object");
    auto all = rule_from(proxy.value("all", nlohmann::json()));
    auto http = rule_from(proxy.value("http", nlohmann::json()));
    auto https = rule_from(proxy.value("https", nlohmann::json()));
    for (const auto* r : {&all, &http, &https})
        if (!*r)
            return make_error(r->error());
    return ProxyRoutes{*http ? *http : *all, *https ? *https : *all};
}

class PageExchange : public HttpExchange {
public:
    PageExchange(std::shared_ptr<HttpClient> client, HttpRequest request)
        : client_(std::move(client)), request_(std::move(request))
    {
    }

    base::Result<HttpPluginHead> send() override
    {
        if (abort_.aborted())
            return make_error("Request cancelled");
        auto response = client_->send(request_, &abort_);
        if (!response)
            return make_error(response.error());
        response_ = std::move(*response);
        const ResponseHead& head = response_->head();
        return HttpPluginHead{head.status, head.reason, response_->url().href(), head.headers};
    }

    base::Result<std::optional<std::string>> read() override
    {
        if (!response_)
            return make_error("the request has not been sent");
        BodyPiece piece = response_->next_piece(&abort_);
        if (abort_.aborted())
            return make_error("Request cancelled");
        if (piece.kind == BodyPiece::Kind::failed)
            return make_error(piece.bytes);
        if (piece.kind == BodyPiece::Kind::end)
            return std::optional<std::string>();
        return std::optional<std::string>(std::move(piece.bytes));
    }

    void cancel() override { abort_.abort(); }

private:
    std::shared_ptr<HttpClient> client_;
    HttpRequest request_;
    AbortHandle abort_;
    std::unique_ptr<HttpResponse> response_;
};

base::Result<void> check_scope(const WebUrl& url, const HttpScope& scope)
{
    if (!in_scope(url, scope.allow, scope.deny, current_settings()))
        return make_error("url not allowed on the configured scope: " + url.redacted());
    return {};
}

base::Result<std::unique_ptr<HttpExchange>> open(HttpPluginRequest req, const HttpScope& scope)
{
    auto url = parse_web_url(req.url);
    if (!url)
        return make_error("failed to parse url: " + url.error());
    if (auto allowed = check_scope(*url, scope); !allowed)
        return make_error(allowed.error());
    if (!is_http_token(req.method))
        return make_error("failed to parse method: invalid HTTP method");
    for (const auto& [name, value] : req.headers) {
        if (!is_http_token(name))
            return make_error("invalid header name " + name + ": invalid HTTP header name");
        if (!is_header_value(value))
            return make_error("invalid value for header " + name + ": failed to parse header value");
    }
    auto routes = routes_from(req.proxy);
    if (!routes)
        return make_error(routes.error());
    auto client = PAGE_CLIENTS.get(req.proxy.is_null() ? "environment" : req.proxy.dump(),
                                   [&] { return HttpClient::build(std::move(*routes)); });
    if (!client)
        return make_error("failed to generate client: " + client.error());
    HttpRequest request;
    request.method = std::move(req.method);
    request.url = std::move(*url);
    request.headers = std::move(req.headers);
    request.body = std::move(req.body);
    if (req.connect_timeout_ms)
        request.connect_timeout = std::chrono::milliseconds(*req.connect_timeout_ms);
    if (req.max_redirections)
        request.max_redirects = static_cast<int>(*req.max_redirections);
    // A redirect leads out of the scope no more than a direct request does.
    request.check_redirect = [scope](const WebUrl& target) { return check_scope(target, scope); };
    return std::unique_ptr<HttpExchange>(std::make_unique<PageExchange>(std::move(*client), std::move(request)));
}

} // namespace

shell::plugins::HttpBackend page_http_backend() { return {open}; }

} // namespace fetch
