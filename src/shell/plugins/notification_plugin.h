// Desktop notifications through the session's notification server, for native
// code and for the pages ("plugin:notification|..."). Without a server the
// failure is reported and the program carries on.
#pragma once

#include "base/result.h"

#include <string>

namespace shell::plugins {

void register_notification_plugin();

base::Result<void> show_notification(const std::string& title, const std::string& body);

} // namespace shell::plugins
