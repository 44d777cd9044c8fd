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
    run_where_placed(*command, call, [command, call] { run(*command, call); });
    return true;
}

void run_where_placed(const Command& command, const shell::ipc::Invocation& call, std::function<void()> body)
{
    if (command.kind == CommandKind::sync && !runs_on_desktop_worker(command.name)) {
        body();
        return;
    }
    auto run_answered = [call, body = std::move(body)] { shell::ipc::run_answering_panics(call, body); };
    if (command.kind == CommandKind::sync)
        utils::run_on_desktop_worker(std::move(run_answered));
    else
        shell::runtime::spawn(std::move(run_answered));
}

} // namespace quolva
