#include "main/dispatcher.h"

#include "main/arg_decode.h"
#include "main/command_bodies.h"
#include "main/command_table.h"
#include "shell/runtime.h"
#include "utils/desktop_worker.h"

namespace dispatcher {
namespace {

using command_table::Command;

const Command* find_command(std::string_view name)
{
    for (const auto& command : command_table::commands())
        if (command.name.size() == name.size() && command.name == name)
            return &command;
    return nullptr;
}

// Synchronous commands that touch the clipboard or simulate keys: never on the
// GUI thread, whose web views may have to answer the clipboard meanwhile; one
// after another on the desktop worker, so they answer in the page's order.
bool runs_on_desktop_worker(std::string_view name)
{
    return name == "writing_command" || name == "write_to_input" || name == "finish_writing";
}

// A body that fails unexpectedly throws past this: the call then gets no answer.
void run(const Command& command, const shell::ipc::Invocation& call)
{
    auto args = arg_decode::decode_args(command, call.args());
    if (!args) {
        call.reject(args.error());
        return;
    }
    if (const auto* deferred = command_bodies::deferred_body_of(command.name)) {
        (*deferred)(command_bodies::CommandCall{call, *args});
        return;
    }
    auto answer = command_bodies::body_of(command.name)(command_bodies::CommandCall{call, *args});
    if (answer)
        call.resolve(std::move(*answer));
    else
        call.reject(answer.error());
}

} // namespace

bool dispatch(const shell::ipc::Invocation& call)
{
    const Command* command = find_command(call.command());
    if (!command)
        return false;
    if (command->kind == command_table::CommandKind::sync && runs_on_desktop_worker(command->name))
        utils::run_on_desktop_worker([command, call] { run(*command, call); });
    else if (command->kind == command_table::CommandKind::sync)
        run(*command, call);
    else
        shell::runtime::spawn([command, call] { run(*command, call); });
    return true;
}

} // namespace dispatcher
