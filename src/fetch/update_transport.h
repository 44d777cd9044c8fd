// The updater plug-in's network side: GET requests through the client for
// the user's proxy settings (as the streamed requests use), redirects
// followed, the body read whole while the download's progress is reported.
#pragma once

#include "shell/plugins/updater.h"

namespace fetch {

shell::plugins::UpdaterTransport update_transport();

} // namespace fetch
