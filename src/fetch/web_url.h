// Absolute URLs as the WHATWG URL Standard parses them, with a base for the
// relative references of redirects. The parsed form is what every check of
// this module looks at (the scheme, the host, the port); redacted() is the
// form for messages, which never show credentials, a query or a fragment.
#pragma once

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fetch {

enum class HostKind { none, domain, ipv4, ipv6, opaque, empty };

struct WebUrl {
    std::string scheme;
    std::string username;
    std::string password;
    HostKind host_kind = HostKind::none;
    std::string host;  // serialised: an IPv6 address in brackets
    std::optional<std::uint16_t> port;  // absent when it is the scheme's default
    bool opaque_path = false;
    std::string opaque;                 // the path when opaque_path
    std::vector<std::string> segments;  // the path otherwise
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    bool special() const;
    std::string path() const;
    std::string href() const;
    // The address sent on the wire: href() without the fragment.
    std::string without_fragment() const;
    // scheme://host[:port]/path, for messages.
    std::string redacted() const;
    // The port in use: the explicit one or the scheme's default (0 if none).
    std::uint16_t effective_port() const;
    // The host as a name or an address, IPv6 without its brackets.
    std::string bare_host() const;
    // Scheme, host and port, for telling origins apart.
    std::string origin() const;
};

// The default port of a special scheme, if it has one.
std::optional<std::uint16_t> default_port(std::string_view scheme);

base::Result<WebUrl> parse_web_url(std::string_view input, const WebUrl* base = nullptr);

} // namespace fetch
