// Streaming HTTP fetch for the pages. fetch_stream() sends one request
// through the client for the current proxy settings and hands the response
// to every window as events: "fetch-stream-status-code" once the head is in,
// a "fetch-stream-chunk" for each piece of body text, then a last chunk with
// `done` set; "abort-fetch-stream" with the request's id ends the reading
// early. It answers the empty text after the last chunk, or an error text
// (before any event when the request cannot be made). Each request that got
// a response prints one timing line on standard output.
#pragma once

#include "base/result.h"

#include <string>

namespace fetch {

base::Result<std::string> fetch_stream(const std::string& id, const std::string& url, const std::string& options_str);

// A page's latency trace, printed as one line on standard output.
void log_perf_line(const std::string& line);

} // namespace fetch
