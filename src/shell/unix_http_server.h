// A small HTTP/1.1 server on a Unix socket, for texts that other programs of
// the same user send: libsoup serves it on a thread of its own, with its own
// main context. The socket file is bound, made owner-only and only then
// listened on; connections from another user are closed before anything is
// read. Any method and path is taken, Content-Length and chunked bodies alike,
// and "Expect: 100-continue" is answered. The body must be UTF-8: the handler
// gets it whole, and its work is done before the reply "ok". A body that is
// not UTF-8, larger than the cap, cut short by the end of the connection, or
// not sent within the read timeout is dropped without a reply; serving goes on.
#pragma once

#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace shell::unix_http_server {

struct Limits {
    std::chrono::seconds read_timeout{5};  // of each read on a connection
    std::size_t max_body = 8 * 1024 * 1024;
};

// Runs on the server's thread, one request after the other.
using TextHandler = std::function<void(const std::string& text)>;

// Replaces whatever file is at `path`, binds and listens there, then serves on
// a detached thread for the life of the process. The error says why the
// socket could not be set up.
base::Result<void> start(const std::string& path, TextHandler handler, Limits limits = {});

} // namespace shell::unix_http_server
