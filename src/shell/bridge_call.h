// Reading one call that the bridge's relay script hands over: the JSON text
// {"cmd": <name>, "args": <object>}. A page's string may end or start between
// the two halves of a surrogate pair (a text cut in the middle of an emoji);
// the relay's JSON.stringify writes such a lone half as a \u escape, which the
// JSON reader refuses. Those halves are read as U+FFFD, so the call runs.
#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace shell::ipc {

struct BridgeCall {
    std::string command;
    nlohmann::ordered_json args;
};

// The call, or why it could not be read. Missing or non-object arguments are
// an empty object.
base::Result<BridgeCall> read_bridge_call(std::string_view text);

// `json_text` with every \u escape of a lone surrogate replaced by \uFFFD;
// escaped pairs and every other character stay as they are.
std::string replace_lone_surrogate_escapes(std::string_view json_text);

} // namespace shell::ipc
