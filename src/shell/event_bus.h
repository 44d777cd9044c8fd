// Named events with JSON payloads between native code and the pages.
// emit() reaches every page listening for the name and every native listener;
// emit_to() reaches the listeners bound to one window. Native listeners of an
// event emitted by a page run as tasks on the async runtime; for native emits
// they run on the emitting thread. Page delivery goes through the GUI queue,
// so events of one emitter arrive in the order they were emitted.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace shell::events {

using ListenerId = std::uint64_t;
using NativeHandler = std::function<void(const std::string& payload_json)>;

// Listens from any source; with `window` set, only for events sent to that window.
ListenerId listen(const std::string& event, NativeHandler handler,
                  std::optional<std::string> window = std::nullopt);
void unlisten(ListenerId id);

void emit(const std::string& event, const nlohmann::ordered_json& payload);
// As emit(), for a page that may not listen yet (its window was just built):
// when the page of `page_label` has no listener for the event now, it gets
// the payload as soon as it starts listening. Only the latest payload held
// for a page and event is kept.
void emit_holding_for(const std::string& page_label, const std::string& event, const nlohmann::ordered_json& payload);
// True when a page or native code listens for the event now, so that an emit
// of it would reach someone.
bool has_listener(const std::string& event);
void emit_to(const std::string& window_label, const std::string& event, const nlohmann::ordered_json& payload);

// The event plug-in's page side: listen/unlisten on behalf of a page's handler.
ListenerId listen_for_page(const std::string& page_label, const std::string& event,
                           std::optional<std::string> target, std::int64_t page_handler);
void unlisten_for_page(const std::string& page_label, ListenerId id);
// Emits on behalf of a page: native listeners run as tasks. An event sent to
// a window whose page does not listen for it yet is held for that page as
// emit_holding_for() does, since pages send to windows that may still be
// loading theirs.
void emit_from_page(const std::string& event, const nlohmann::ordered_json& payload,
                    std::optional<std::string> target);

// Drops a page's listeners when its window goes away or reloads.
void forget_page(const std::string& page_label);

} // namespace shell::events
