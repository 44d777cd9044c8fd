// The program's side of the pages' HTTP plug-in: requests, and every redirect
// they follow, checked against the plug-in's URL scope and sent through this module's client, with the
// proxy option that the page passes ({all, http, https}, each {url, noProxy,
// basicAuth}); without one, the proxy variables of the environment decide.
#pragma once

#include "shell/plugins/http_plugin.h"

namespace fetch {

shell::plugins::HttpBackend page_http_backend();

} // namespace fetch
