// Usage analytics: events are queued and sent in the background to the
// analytics endpoint with the application key; pages send theirs through
// "plugin:analytics|track_event". flush() waits until the queue is sent, but
// never longer than a few seconds, so exit never hangs on a dead endpoint.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace shell::plugins {

// Starts the sender and registers the page command. With `panic_hook` set, a
// panic sends "panic" with {"info": "<message> (<file>:<line>:<column>)"} and
// flushes before the standard report. With no analytics address configured
// nothing is ever queued or sent.
void register_analytics_plugin(std::string app_key, bool panic_hook);

// Queues one event, stamped now; safe from any thread. When the queue is full
// (the endpoint is unreachable) the oldest event gives way.
void track_event(const std::string& name, nlohmann::json properties = nlohmann::json::object());

// Sends everything queued; answers when sent or when the time limit passed.
void flush_analytics();

} // namespace shell::plugins
