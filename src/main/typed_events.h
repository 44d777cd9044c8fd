// The five typed events: each has a payload type of its own and one name.
// build_event_registry() enters them, at start-up, into the process-wide registry,
// which maps the types to their names and refuses a name given twice;
// decode_payload<E>() reads a payload text leniently into its type (a
// listener acts only on a payload that decodes); payload_json() writes one.
#pragma once

#include "base/result.h"
#include "main/type_description.h"
#include "shell/update_state.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quolva {

struct CheckUpdateEvent {
    static constexpr std::string_view type_name = "CheckUpdateEvent";
    static constexpr std::string_view name = "check-update-event";
};

// Written as the UpdateResult object itself.
struct CheckUpdateResultEvent {
    static constexpr std::string_view type_name = "CheckUpdateResultEvent";
    static constexpr std::string_view name = "check-update-result-event";
    shell::update_state::UpdateResult result;
};

struct PinnedFromWindowEvent {
    static constexpr std::string_view type_name = "PinnedFromWindowEvent";
    static constexpr std::string_view name = "pinned-from-window-event";
    bool pinned = false;
};

struct PinnedFromTrayEvent {
    static constexpr std::string_view type_name = "PinnedFromTrayEvent";
    static constexpr std::string_view name = "pinned-from-tray-event";
    bool pinned = false;
};

struct ConfigUpdatedEvent {
    static constexpr std::string_view type_name = "ConfigUpdatedEvent";
    static constexpr std::string_view name = "config-updated-event";
};

struct TypedEventDescription {
    std::string_view type_name;
    std::string_view name;
    std::shared_ptr<const NamedType> payload;  // the payload type, named after the event type
};

// The five events in registration order.
const std::vector<TypedEventDescription>& event_descriptions();

// Enters the payload types of the events, and the types they mention, into `types`.
void export_event_types(TypeCollection& types);

class EventRegistry {
public:
    // Enters an event type under its name; a name already present stops
    // start-up with "Another event with name <name> is already registered!".
    void add(std::string_view type_name, std::string_view name);

    // The name of a registered event type; an unregistered type is a programming error.
    template <typename Event>
    std::string_view name_of() const
    {
        return name_of(Event::type_name);
    }
    std::string_view name_of(std::string_view type_name) const;

    // The names in sorted order.
    std::vector<std::string_view> names() const;

private:
    std::map<std::string, std::string, std::less<>> type_by_name_;
};

// Enters the five events in registration order.
void register_all_events(EventRegistry& registry);

// Fills the process-wide registry; main calls it once, before any thread reads it.
void build_event_registry();

const EventRegistry& event_registry();

template <typename Event>
std::string_view event_name()
{
    return event_registry().name_of<Event>();
}

// Reads a payload text. An object payload must hold each declared key exactly
// once with a value of its type; other keys are ignored; a JSON array whose
// one element is that value is accepted too. Events without a payload take null.
template <typename Event>
base::Result<Event> decode_payload(std::string_view payload);

template <>
base::Result<CheckUpdateEvent> decode_payload(std::string_view payload);
template <>
base::Result<PinnedFromWindowEvent> decode_payload(std::string_view payload);
template <>
base::Result<PinnedFromTrayEvent> decode_payload(std::string_view payload);
template <>
base::Result<ConfigUpdatedEvent> decode_payload(std::string_view payload);

nlohmann::ordered_json payload_json(const CheckUpdateEvent&);
nlohmann::ordered_json payload_json(const CheckUpdateResultEvent& event);
nlohmann::ordered_json payload_json(const PinnedFromWindowEvent& event);
nlohmann::ordered_json payload_json(const PinnedFromTrayEvent& event);
nlohmann::ordered_json payload_json(const ConfigUpdatedEvent&);

} // namespace quolva
