#include "main/dispatcher.h"

#include "main/arg_decode.h"
#include "main/command_bodies.h"
#include "main/command_table.h"
#include "shell/runtime.h"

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

// A body that fails unexpectedly throws past this: the call then gets no answer.
void run(const Command& command, const shell::ipc::Invocation& call)
{
    auto args = arg_decode::decode_args(command, call.args());
    if (!args) {
        call.reject(args.error());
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
    if (command->kind == command_table::CommandKind::sync)
        run(*command, call);
    else
        shell::runtime::spawn([command, call] { run(*command, call); });
    return true;
}

} // namespace dispatcher
