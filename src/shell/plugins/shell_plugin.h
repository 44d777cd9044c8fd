// The shell plug-in for the pages: http, https and mailto addresses open in
// the user's default application; starting programs is refused, because the
// shell scope names no program.
#pragma once

namespace shell::plugins {

void register_shell_plugin();

} // namespace shell::plugins
