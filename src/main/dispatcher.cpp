#include "main/dispatcher.h"

#include "main/arg_decode.h"
#include "main/command_bodies.h"
#include "main/command_table.h"
#include "shell/runtime.h"
#include "utils/desktop_worker.h"

namespace quolva {
namespace {


const Command* find_command(std::string_view name)
{
    for (const auto& command : commands())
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

// A body that fails unexpectedly throws past this, to the caller's
// run_answering_panics, which answers the call with the panic's message.
void run(const Command& command, const shell::ipc::Invocation& call)
{
    auto args = decode_args(command, call.args());
    if (!args) {
        call.reject(args.error());
        return;
    }
    if (const auto* deferred = deferred_body_of(command.name)) {
        (*deferred)(CommandCall{call, *args});
        return;
    }
    auto answer = body_of(command.name)(CommandCall{call, *args});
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
    // On the GUI thread the shell answers a panic itself (handle_call).
    auto run_answered = [command, call] {
        shell::ipc::run_answering_panics(call, [&] { run(*command, call); });
    };
    if (command->kind == CommandKind::sync && runs_on_desktop_worker(command->name))
        utils::run_on_desktop_worker(run_answered);
    else if (command->kind == CommandKind::sync)
        run(*command, call);
    else
        shell::runtime::spawn(run_answered);
    return true;
}

} // namespace quolva
