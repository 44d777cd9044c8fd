// Which proxy, if any, carries a request: the no-proxy list (entries of IP
// addresses, IP networks "address/prefix", "*" for every host given by name,
// and domain names with or without a leading dot), the proxy endpoints with
// their Basic credentials, and the per-scheme routes read from the settings,
// from a page's proxy option or from the process environment.
#pragma once

#include "base/result.h"
#include "fetch/web_url.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fetch {

class NoProxyList {
public:
    // Entries are separated by commas; white space around them is ignored.
    static NoProxyList parse(std::string_view text);

    // An IP-literal host is compared with the address and network entries
    // only, a host name with the domain entries and "*".
    bool matches(const WebUrl& url) const;

private:
    struct Network {
        bool v6 = false;
        std::array<std::uint8_t, 16> address{};
        int prefix = 0;
    };
    std::vector<Network> networks_;
    std::vector<std::string> domains_;
    bool every_name_ = false;
};

struct ProxyEndpoint {
    std::string address;  // scheme://host:port, as the transport takes it
    bool tls = false;     // the connection to the proxy itself is TLS
    std::optional<std::string> username;  // Basic credentials, when set
    std::string password;
};

// A proxy address read as a URL: "http" or "https", a host, a port from 0 to
// 65535 (an empty port is the scheme's default). The error names the fault,
// never the address, which may carry credentials.
base::Result<ProxyEndpoint> proxy_endpoint(std::string_view address);

struct ProxyRule {
    ProxyEndpoint endpoint;
    NoProxyList bypass;
};

struct ProxyRoutes {
    std::optional<ProxyRule> http;   // for http addresses
    std::optional<ProxyRule> https;  // for https addresses

    // The proxy for this address, or nothing for a direct connection.
    const ProxyEndpoint* route(const WebUrl& url) const;
};

// Looks a variable up in the environment.
using EnvLookup = std::optional<std::string> (*)(const char* name);
std::optional<std::string> process_env(const char* name);

// The routes of the proxy variables: http_proxy, https_proxy, all_proxy and
// no_proxy, each in lower case first, then in upper case (HTTP_PROXY not when
// REQUEST_METHOD is set, as under CGI, where a request header can set it).
ProxyRoutes routes_from_environment(EnvLookup env = process_env);

} // namespace fetch
