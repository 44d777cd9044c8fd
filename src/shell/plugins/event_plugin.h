// The event plug-in: pages listen, unlisten, emit and emit to one window.
#pragma once

namespace shell::plugins {

void register_event_plugin();

} // namespace shell::plugins
