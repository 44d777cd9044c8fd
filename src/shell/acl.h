// Access control of the plug-in commands: a call is allowed when one grant of
// its key matches the calling page (served by the application itself) and the
// calling window's label. The grants table is part of the application context.
#pragma once

#include "base/result.h"

#include <optional>
#include <string_view>
#include <vector>

namespace shell::acl {

// The scope references of the matching grants (a grant without a scope adds
// nothing), or the refusal "Command <key> not allowed by ACL".
base::Result<std::vector<int>> check(std::string_view key, std::string_view window_label, bool local_page);

} // namespace shell::acl
