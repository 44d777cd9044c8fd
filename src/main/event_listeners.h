// The native listeners of events that pages emit: the translator page's pin
// state, and saved settings.
#pragma once

namespace quolva {

// Listens, from any source, for "pinned-from-window-event" (records the pin
// state) and "config-updated-event" (empties the settings cache); both then
// rebuild the tray menu. A payload that does not decode changes nothing.
void listen_for_pin_and_config();

} // namespace quolva
