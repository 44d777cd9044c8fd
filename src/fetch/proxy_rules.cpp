#include "fetch/proxy_rules.h"

#include "base/ascii_text.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdlib>

namespace fetch {
namespace {

// An IPv4 or IPv6 address in its usual text form.
bool read_address(const std::string& text, bool& v6, std::array<std::uint8_t, 16>& out)
{
    out.fill(0);
    if (inet_pton(AF_INET, text.c_str(), out.data()) == 1) {
        v6 = false;
        return true;
    }
    if (inet_pton(AF_INET6, text.c_str(), out.data()) == 1) {
        v6 = true;
        return true;
    }
    return false;
}

bool same_prefix(const std::array<std::uint8_t, 16>& a, const std::array<std::uint8_t, 16>& b, int bits)
{
    for (int i = 0; bits > 0; ++i, bits -= 8) {
        const std::uint8_t mask = bits >= 8 ? 0xFF : static_cast<std::uint8_t>(0xFF << (8 - bits));
        if ((a[i] & mask) != (b[i] & mask))
            return false;
    }
    return true;
}

std::optional<std::string> first_set(EnvLookup env, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (auto v = env(name); v && !v->empty())
            return v;
    return std::nullopt;
}

// An environment proxy: a scheme-less value means http; credentials may sit
// in the address. Values that are not http or https proxies are passed over.
std::optional<ProxyRule> env_rule(const std::optional<std::string>& value, const NoProxyList& bypass)
{
    if (!value)
        return std::nullopt;
    std::string address = value->find("://") == std::string::npos ? "http://" + *value : *value;
    auto url = parse_web_url(address);
    if (!url)
        return std::nullopt;
    auto endpoint = proxy_endpoint(address);
    if (!endpoint)
        return std::nullopt;
    if (!url->username.empty()) {
        endpoint->username = base::percent_decode(url->username);
        endpoint->password = base::percent_decode(url->password);
    }
    return ProxyRule{*endpoint, bypass};
}

} // namespace

NoProxyList NoProxyList::parse(std::string_view text)
{
    NoProxyList list;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        std::string entry = base::ascii_lower(base::trim_ascii_space(text.substr(start, comma - start)));
        start = comma + 1;
        if (entry.empty())
            continue;
        if (entry == "*") {
            list.every_name_ = true;
            continue;
        }
        Network net;
        std::size_t slash = entry.find('/');
        std::string address = entry.substr(0, slash);
        if (read_address(address, net.v6, net.address)) {
            net.prefix = net.v6 ? 128 : 32;
            if (slash != std::string::npos) {
                std::string bits = entry.substr(slash + 1);
                if (bits.empty() || bits.size() > 3 || !std::all_of(bits.begin(), bits.end(), ::isdigit) ||
                    std::stoi(bits) > net.prefix)
                    continue;
                net.prefix = std::stoi(bits);
            }
            list.networks_.push_back(net);
            continue;
        }
        if (entry.front() == '.')
            entry.erase(0, 1);
        if (!entry.empty())
            list.domains_.push_back(entry);
    }
    return list;
}

bool NoProxyList::matches(const WebUrl& url) const
{
    if (url.host_kind == HostKind::ipv4 || url.host_kind == HostKind::ipv6) {
        Network host;
        if (!read_address(url.bare_host(), host.v6, host.address))
            return false;
        return std::any_of(networks_.begin(), networks_.end(), [&](const Network& n) {
            return n.v6 == host.v6 && same_prefix(n.address, host.address, n.prefix);
        });
    }
    if (every_name_)
        return true;
    const std::string& name = url.host;
    return std::any_of(domains_.begin(), domains_.end(), [&](const std::string& d) {
        return name == d || (name.size() > d.size() && name.ends_with(d) && name[name.size() - d.size() - 1] == '.');
    });
}

base::Result<ProxyEndpoint> proxy_endpoint(std::string_view address)
{
    auto url = parse_web_url(address);
    if (!url)
        return base::make_error(url.error());
    if (url->scheme != "http" && url->scheme != "https")
        return base::make_error("the proxy scheme must be http or https");
    ProxyEndpoint endpoint;
    endpoint.tls = url->scheme == "https";
    endpoint.address = url->scheme + "://" + url->host + ":" + std::to_string(url->effective_port());
    return endpoint;
}

const ProxyEndpoint* ProxyRoutes::route(const WebUrl& url) const
{
    const std::optional<ProxyRule>& rule = url.scheme == "https" ? https : http;
    if (!rule || rule->bypass.matches(url))
        return nullptr;
    return &rule->endpoint;
}

std::optional<std::string> process_env(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

ProxyRoutes routes_from_environment(EnvLookup env)
{
    const NoProxyList bypass = NoProxyList::parse(first_set(env, {"no_proxy", "NO_PROXY"}).value_or(""));
    const bool cgi = env("REQUEST_METHOD").has_value();
    auto all = first_set(env, {"all_proxy", "ALL_PROXY"});
    auto http = cgi ? first_set(env, {"http_proxy"}) : first_set(env, {"http_proxy", "HTTP_PROXY"});
    auto https = first_set(env, {"https_proxy", "HTTPS_PROXY"});
    ProxyRoutes routes;
    routes.http = env_rule(http ? http : all, bypass);
    routes.https = env_rule(https ? https : all, bypass);
    return routes;
}

} // namespace fetch
