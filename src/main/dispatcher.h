// The dispatcher of the program's own IPC commands: it finds the called name
// in the command table, decodes the arguments and runs the command's body,
// synchronous commands at once on the calling thread (those that touch the
// clipboard or simulate keys on the serial desktop worker), asynchronous ones
// as a task on the async runtime. Hand it to shell::ipc::set_dispatcher().
#pragma once

#include "main/command_table.h"
#include "shell/ipc.h"

#include <functional>

namespace quolva {

// Answers false, and changes nothing, for a name outside the table; otherwise
// the call is answered (now or from its task) and the answer is true.
bool dispatch(const shell::ipc::Invocation& call);

// Runs `body`, which answers `call`, where `command` runs: a synchronous
// command at once on the calling thread, where a panic is the caller's to
// answer (the shell's call handler does); one that touches the clipboard or
// simulates keys on the desktop worker; an asynchronous one as a task on the
// async runtime. On the worker and on the runtime a body that panics rejects
// the call with the panic's text.
void run_where_placed(const Command& command, const shell::ipc::Invocation& call, std::function<void()> body);

} // namespace quolva
