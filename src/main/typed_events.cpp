#include "main/typed_events.h"

#include "base/json_mismatch.h"
#include "shell/panic.h"

#include <memory>

namespace quolva {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using base::json::invalid_type;

EventRegistry the_registry;

std::shared_ptr<const NamedType> payload_type(std::string_view type_name, DataType shape)
{
    return std::make_shared<const NamedType>(NamedType{std::string(type_name), std::move(shape)});
}

DataType pinned_shape() { return DataType::record({{"pinned", DataType::boolean()}}); }

std::vector<TypedEventDescription> build_events()
{
    return {
        {CheckUpdateEvent::type_name, CheckUpdateEvent::name,
         payload_type(CheckUpdateEvent::type_name, DataType::null())},
        {CheckUpdateResultEvent::type_name, CheckUpdateResultEvent::name,
         payload_type(CheckUpdateResultEvent::type_name, DataType::named(update_result_type()))},
        {PinnedFromWindowEvent::type_name, PinnedFromWindowEvent::name,
         payload_type(PinnedFromWindowEvent::type_name, pinned_shape())},
        {PinnedFromTrayEvent::type_name, PinnedFromTrayEvent::name,
         payload_type(PinnedFromTrayEvent::type_name, pinned_shape())},
        {ConfigUpdatedEvent::type_name, ConfigUpdatedEvent::name,
         payload_type(ConfigUpdatedEvent::type_name, DataType::null())},
    };
}

template <typename Event>
base::Error refused(const std::string& reason)
{
    return base::make_error("invalid payload of event " + std::string(Event::name) + ": " + reason);
}

// Parses the payload and counts the top-level keys named `key`: the JSON
// reader keeps only the last of repeated keys, so it cannot tell by itself.
base::Result<json> parse_counting(std::string_view payload, std::string_view key, int& occurrences)
{
    json::parser_callback_t count = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1 && parsed.get_ref<const std::string&>() == key)
            ++occurrences;
        return true;
    };
    try {
        return json::parse(payload.begin(), payload.end(), count);
    } catch (const json::parse_error& e) {
        return base::make_error(e.what());
    }
}

template <typename Event>
base::Result<Event> decode_pinned(std::string_view payload)
{
    int occurrences = 0;
    auto parsed = parse_counting(payload, "pinned", occurrences);
    if (!parsed)
        return refused<Event>(parsed.error());
    const json& value = *parsed;
    const std::string expected_struct = "struct " + std::string(Event::type_name);
    const json* pinned = nullptr;
    if (value.is_object()) {
        if (occurrences == 0)
            return refused<Event>("missing field `pinned`");
        if (occurrences > 1)
            return refused<Event>("duplicate field `pinned`");
        pinned = &value.at("pinned");
    } else if (value.is_array()) {
        if (value.size() != 1)
            return refused<Event>("invalid length " + std::to_string(value.size()) + ", expected " + expected_struct +
                                  " with 1 element");
        pinned = &value.front();
    } else {
        return refused<Event>(invalid_type(value, expected_struct));
    }
    if (!pinned->is_boolean())
        return refused<Event>(invalid_type(*pinned, "a boolean"));
    Event event;
    event.pinned = pinned->get<bool>();
    return event;
}

template <typename Event>
base::Result<Event> decode_null(std::string_view payload)
{
    json value;
    try {
        value = json::parse(payload.begin(), payload.end());
    } catch (const json::parse_error& e) {
        return refused<Event>(e.what());
    }
    if (!value.is_null())
        return refused<Event>(invalid_type(value, "unit struct " + std::string(Event::type_name)));
    return Event{};
}

} // namespace

const std::vector<TypedEventDescription>& event_descriptions()
{
    static const std::vector<TypedEventDescription> events = build_events();
    return events;
}

void export_event_types(TypeCollection& types)
{
    for (const auto& event : event_descriptions())
        types.add_mentioned(DataType::named(event.payload));
}

void EventRegistry::add(std::string_view type_name, std::string_view name)
{
    if (type_by_name_.contains(name))
        shell::panic("Another event with name " + std::string(name) + " is already registered!");
    type_by_name_.emplace(std::string(name), std::string(type_name));
}

std::string_view EventRegistry::name_of(std::string_view type_name) const
{
    for (const auto& [name, type] : type_by_name_)
        if (type == type_name)
            return name;
    shell::panic("the event type " + std::string(type_name) + " is not registered");
}

std::vector<std::string_view> EventRegistry::names() const
{
    std::vector<std::string_view> names;
    for (const auto& entry : type_by_name_)
        names.push_back(entry.first);
    return names;
}

void register_all_events(EventRegistry& registry)
{
    for (const auto& event : event_descriptions())
        registry.add(event.type_name, event.name);
}

void build_event_registry() { register_all_events(the_registry); }

const EventRegistry& event_registry() { return the_registry; }

template <>
base::Result<CheckUpdateEvent> decode_payload(std::string_view payload)
{
    return decode_null<CheckUpdateEvent>(payload);
}

template <>
base::Result<PinnedFromWindowEvent> decode_payload(std::string_view payload)
{
    return decode_pinned<PinnedFromWindowEvent>(payload);
}

template <>
base::Result<PinnedFromTrayEvent> decode_payload(std::string_view payload)
{
    return decode_pinned<PinnedFromTrayEvent>(payload);
}

template <>
base::Result<ConfigUpdatedEvent> decode_payload(std::string_view payload)
{
    return decode_null<ConfigUpdatedEvent>(payload);
}

ordered_json payload_json(const CheckUpdateEvent&) { return nullptr; }
ordered_json payload_json(const CheckUpdateResultEvent& event) { return shell::update_state::to_json(event.result); }
ordered_json payload_json(const PinnedFromWindowEvent& event) { return {{"pinned", event.pinned}}; }
ordered_json payload_json(const PinnedFromTrayEvent& event) { return {{"pinned", event.pinned}}; }
ordered_json payload_json(const ConfigUpdatedEvent&) { return nullptr; }

} // namespace quolva
