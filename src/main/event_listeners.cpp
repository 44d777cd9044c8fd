#include "main/event_listeners.h"

#include "main/typed_events.h"
#include "shell/event_bus.h"
#include "windows/translator_window.h"

#include <cstdio>

namespace event_listeners {

void listen_for_pin_and_config()
{
    using typed_events::PinnedFromWindowEvent;
    shell::events::listen(std::string(typed_events::name_of<PinnedFromWindowEvent>()), [](const std::string& payload) {
        auto event = typed_events::decode_payload<PinnedFromWindowEvent>(payload);
        if (!event) {
            std::fprintf(stderr, "ignoring a pin event that does not decode: %s\n", event.error().c_str());
            return;
        }
        windows::ALWAYS_ON_TOP = event->pinned;
    });
}

} // namespace event_listeners
