#include "main/event_listeners.h"

#include "config/config.h"
#include "main/typed_events.h"
#include "shell/event_bus.h"
#include "shell/panic.h"
#include "tray/tray.h"
#include "windows/translator_window.h"

#include <cstdio>

namespace quolva {
namespace {

// The tray follows the new state; a rebuild that fails is an internal failure.
void rebuild_tray()
{
    if (auto rebuilt = tray::create_tray(); !rebuilt)
        shell::panic("the tray menu could not be rebuilt: " + rebuilt.error());
}

} // namespace

void listen_for_pin_and_config()
{
    shell::events::listen(std::string(event_name<PinnedFromWindowEvent>()), [](const std::string& payload) {
        auto event = decode_payload<PinnedFromWindowEvent>(payload);
        if (!event) {
            std::fprintf(stderr, "ignoring a pin event that does not decode: %s\n", event.error().c_str());
            return;
        }
        windows::ALWAYS_ON_TOP = event->pinned;
        rebuild_tray();
    });
    shell::events::listen(std::string(event_name<ConfigUpdatedEvent>()), [](const std::string& payload) {
        auto event = decode_payload<ConfigUpdatedEvent>(payload);
        if (!event) {
            std::fprintf(stderr, "ignoring a settings event that does not decode: %s\n", event.error().c_str());
            return;
        }
        config::clear_config_cache();
        rebuild_tray();
    });
}

} // namespace quolva
