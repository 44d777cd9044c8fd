/*
 * Picks the HTTP client for the current proxy settings and reuses it while they stay the same.
 * get_client() reads the configuration, plan_for() reduces its proxy part to a key and an optional
 * rule, and ClientCache::get() looks the key up or builds a client. A configuration that cannot be
 * read is treated like one without a proxy.
 */
#include "fetch/client_cache.h"

#include "fetch/stdout_line.h"

namespace fetch {

ClientCache CLIENT_CACHE(4);

ClientPlan plan_for(const std::optional<config::ProxyConfig>& proxy)
{
    ClientPlan plan;
    // An unset `enabled` counts as disabled, because an empty optional differs from true.
    if (!proxy || proxy->enabled != true || !proxy->protocol || !proxy->server || !proxy->port)
        return plan;
    const std::string address = std::string(*proxy->protocol == config::ProxyProtocol::Http ? "http://" : "https://") +
                                *proxy->server + ":" + *proxy->port;
    auto endpoint = proxy_endpoint(address);
    if (!endpoint) {
        print_line("ignoring invalid proxy configuration: " + endpoint.error());
        return plan;
    }
    std::string key = address;
    if (proxy->basic_auth) {
        std::string username = proxy->basic_auth->username.value_or("");
        std::string password = proxy->basic_auth->password.value_or("");
        // Without a username the password is dropped and stays out of the key.
        if (!username.empty()) {
            key += "|" + username + ":" + password;
            endpoint->username = std::move(username);
            endpoint->password = std::move(password);
        }
    }
    NoProxyList bypass;
    if (proxy->no_proxy) {
        key += "|" + *proxy->no_proxy;
        bypass = NoProxyList::parse(*proxy->no_proxy);
    }
    plan.key = std::move(key);
    plan.proxy = ProxyRule{std::move(*endpoint), std::move(bypass)};
    return plan;
}

base::Result<ClientCache::Client> ClientCache::get(const std::string& key, const Builder& build)
{
    {
        std::lock_guard lock(mutex_);
        if (auto it = clients_.find(key); it != clients_.end())
            return it->second;
    }
    auto client = build();
    // A failed build is not stored, so the next call tries again.
    if (!client)
        return client;
    // Another thread may have built the same key meanwhile; the later client replaces the stored
    // one, and both callers keep theirs.
    std::lock_guard lock(mutex_);
    if (clients_.size() >= limit_)
        clients_.clear();
    clients_.insert_or_assign(key, *client);
    return client;
}

std::size_t ClientCache::size()
{
    std::lock_guard lock(mutex_);
    return clients_.size();
}

base::Result<std::shared_ptr<HttpClient>> get_client()
{
    auto config = config::get_config_by_app();
    ClientPlan plan = config ? plan_for(config->proxy) : ClientPlan{};
    auto client = CLIENT_CACHE.get(plan.key, [&]() -> base::Result<ClientCache::Client> {
        ProxyRoutes routes;
        if (plan.proxy)
            routes.http = routes.https = plan.proxy;
        else
            routes = routes_from_environment();
        return HttpClient::build(std::move(routes));
    });
    if (!client)
        return base::make_error("failed to generate client: " + client.error());
    return client;
}

} // namespace fetch
