// The app plug-in: the program's name, version, identifier and package kind.
#pragma once

namespace shell::plugins {

void register_app_plugin();

} // namespace shell::plugins
