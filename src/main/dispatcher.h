// The dispatcher of the program's own IPC commands: it finds the called name
// in the command table, decodes the arguments and runs the command's body,
// synchronous commands at once on the calling thread (those that touch the
// clipboard or simulate keys on the serial desktop worker), asynchronous ones
// as a task on the async runtime. Hand it to shell::ipc::set_dispatcher().
#pragma once

#include "shell/ipc.h"

namespace quolva {

// Answers false, and changes nothing, for a name outside the table; otherwise
// the call is answered (now or from its task) and the answer is true.
bool dispatch(const shell::ipc::Invocation& call);

} // namespace quolva
