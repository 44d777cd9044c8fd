// The bodies of the IPC commands, one registration per command name. A body
// gets the call with its decoded arguments and answers the command's result
// as JSON, or an error text with which the call is rejected. A command of the
// table without a registered body rejects every call with "not available in
// this build: <command>".
#pragma once

#include "base/result.h"
#include "main/arg_decode.h"
#include "shell/ipc.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string_view>

namespace quolva {

struct CommandCall {
    const shell::ipc::Invocation& invocation;  // the calling window's label, for the commands that need it
    const CommandArgs& args;
};

// Object keys keep the order in which a body writes them.
using Answer = base::Result<nlohmann::ordered_json>;
using Body = std::function<Answer(const CommandCall&)>;

// A body that answers later through `call.invocation` (resolve or reject), so
// that no worker thread waits for long work: it starts the work and returns at
// once. `call` lives only until it returns: copy the arguments the work needs.
using DeferredBody = std::function<void(const CommandCall&)>;

// The deferred body of `command`, or null when its body answers directly.
const DeferredBody* deferred_body_of(std::string_view command);

// Every registered body by command name.
const std::map<std::string_view, Body>& registered_bodies();

// The body of `command`, or the one that rejects it as not available.
Body body_of(std::string_view command);

} // namespace quolva
