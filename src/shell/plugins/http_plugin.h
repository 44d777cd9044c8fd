// The HTTP plug-in of the pages: "plugin:http|fetch" checks and prepares a
// request and answers its id; "fetch_send" sends it and answers the response
// head; "fetch_read_body" answers the next piece of the body (base64, with a
// `done` flag); "fetch_cancel" ends the request wherever it is, and a send or
// read waiting on it fails with "Request cancelled". A request belongs to the
// window that prepared it. The network work and the URL check are the
// program's: it hands its client in as an HttpBackend.
//
// A request whose page lets go of it is ended and forgotten, so that its
// connection closes: when the page's document goes (a reload, a navigation,
// the window's end), and when no send or read of it has run for the idle
// bound, as with a response whose body the page never reads to its end.
#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell::plugins {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpPluginRequest {
    std::string method;
    std::string url;
    HttpHeaders headers;
    std::optional<std::string> body;
    nlohmann::json proxy;  // the page's proxy option, null when absent
    std::optional<std::uint64_t> connect_timeout_ms;
    std::optional<std::uint32_t> max_redirections;
};

// The HTTP scope of the calling grants: JSON entries whose form the backend reads.
struct HttpScope {
    nlohmann::json allow = nlohmann::json::array();
    nlohmann::json deny = nlohmann::json::array();
};

struct HttpPluginHead {
    std::uint16_t status = 0;
    std::string status_text;
    std::string url;
    HttpHeaders headers;
};

// One request and its response. send() and read() block their thread; cancel()
// may come from any thread and ends either wait.
class HttpExchange {
public:
    virtual ~HttpExchange() = default;
    virtual base::Result<HttpPluginHead> send() = 0;
    // The next piece of the body; nothing at its end.
    virtual base::Result<std::optional<std::string>> read() = 0;
    virtual void cancel() = 0;
};

struct HttpBackend {
    // Checks the request against the scope and prepares it; the error is the
    // page's rejection text.
    std::function<base::Result<std::unique_ptr<HttpExchange>>(HttpPluginRequest, const HttpScope&)> open;
};

inline constexpr std::chrono::milliseconds kIdleBound{30000};

void register_http_plugin(HttpBackend backend, std::chrono::milliseconds idle_bound = kIdleBound);

} // namespace shell::plugins
