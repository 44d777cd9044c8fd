// The clients of streamed requests, one per proxy setting: get_client() reads
// the proxy settings and answers the client for them from CLIENT_CACHE,
// building it on a miss. Requests under the same settings share one client
// and its open connections; a fifth setting empties the cache first.
#pragma once

#include "base/result.h"
#include "config/config.h"
#include "fetch/http_client.h"
#include "fetch/proxy_rules.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace fetch {

// The cache key of a proxy setting and the proxy it configures: "direct" and
// none when the setting is absent, disabled or incomplete; otherwise the
// proxy address, the credentials and the no-proxy text joined by "|". An
// address that is no valid proxy prints "ignoring invalid proxy
// configuration: <error>" and counts as "direct".
struct ClientPlan {
    std::string key = "direct";
    std::optional<ProxyRule> proxy;
};
ClientPlan plan_for(const std::optional<config::ProxyConfig>& proxy);

// Clients by key, holding at most `limit`: adding one more empties it.
class ClientCache {
public:
    using Client = std::shared_ptr<HttpClient>;
    using Builder = std::function<base::Result<Client>()>;

    explicit ClientCache(std::size_t limit) : limit_(limit) {}

    // The cached client, or a new one from `build` (run without the lock).
    base::Result<Client> get(const std::string& key, const Builder& build);
    std::size_t size();

private:
    const std::size_t limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Client> clients_;
};

extern ClientCache CLIENT_CACHE;

// The client for the current proxy settings, or "failed to generate client:
// <error>". With no proxy configured, the proxy variables of the environment
// decide.
base::Result<std::shared_ptr<HttpClient>> get_client();

} // namespace fetch
