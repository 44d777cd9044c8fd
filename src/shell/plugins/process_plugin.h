// The process plug-in: a page ends or restarts the program.
#pragma once

namespace shell::plugins {

void register_process_plugin();

} // namespace shell::plugins
