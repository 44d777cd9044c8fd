#include "shell/plugins/event_plugin.h"

#include "shell/event_bus.h"
#include "shell/ipc.h"

#include <regex>

namespace shell::plugins {
namespace {

using json = nlohmann::ordered_json;

// Event names are letters, digits and "-", "/", ":", "_".
bool valid_event_name(const json& name)
{
    static const std::regex pattern("^[A-Za-z0-9/:_-]+$");
    return name.is_string() && std::regex_match(name.get<std::string>(), pattern);
}

std::optional<std::string> target_label(const json& target)
{
    if (target.is_string())
        return target.get<std::string>();
    if (target.is_object() && target.value("kind", "") != "Any" && target["label"].is_string())
        return target["label"].get<std::string>();
    return std::nullopt;
}

} // namespace

void register_event_plugin()
{
    ipc::register_plugin_command("plugin:event|listen", [](const ipc::Invocation& call) {
        const json& a = call.args();
        if (!valid_event_name(a.value("event", json())) || !a.value("handler", json()).is_number_integer()) {
            call.reject("invalid args for listen: an event name and a handler id are required");
            return;
        }
        auto id = events::listen_for_page(call.window_label(), a["event"], target_label(a.value("target", json())),
                                          a["handler"].get<std::int64_t>());
        call.resolve(id);
    });
    ipc::register_plugin_command("plugin:event|unlisten", [](const ipc::Invocation& call) {
        const json& a = call.args();
        if (!a.value("eventId", json()).is_number_unsigned()) {
            call.reject("invalid args for unlisten: an event id is required");
            return;
        }
        events::unlisten_for_page(call.window_label(), a["eventId"].get<events::ListenerId>());
        call.resolve(nullptr);
    });
    ipc::register_plugin_command("plugin:event|emit", [](const ipc::Invocation& call) {
        const json& a = call.args();
        if (!valid_event_name(a.value("event", json()))) {
            call.reject("invalid args for emit: an event name is required");
            return;
        }
        events::emit_from_page(a["event"], a.value("payload", json()), std::nullopt);
        call.resolve(nullptr);
    });
    ipc::register_plugin_command("plugin:event|emit_to", [](const ipc::Invocation& call) {
        const json& a = call.args();
        auto target = target_label(a.value("target", json()));
        if (!valid_event_name(a.value("event", json()))) {
            call.reject("invalid args for emit_to: an event name is required");
            return;
        }
        events::emit_from_page(a["event"], a.value("payload", json()), target);
        call.resolve(nullptr);
    });
}

} // namespace shell::plugins
