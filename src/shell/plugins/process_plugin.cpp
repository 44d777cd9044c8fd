/*
 * Lets a page end or restart the program by passing its request on to the application.
 */
#include "shell/plugins/process_plugin.h"

#include "shell/app.h"
#include "shell/ipc.h"

namespace shell::plugins {

void register_process_plugin()
{
    ipc::register_plugin_command("plugin:process|exit", [](const ipc::Invocation& call) {
        const auto& code = call.args().value("code", nlohmann::ordered_json(0));
        // The page is answered before the exit is requested. A code that is absent or not an
        // integer counts as 0.
        call.resolve(nullptr);
        app::request_exit(code.is_number_integer() ? code.get<int>() : 0);
    });
    ipc::register_plugin_command("plugin:process|restart", [](const ipc::Invocation& call) {
        call.resolve(nullptr);
        app::request_restart();
    });
}

} // namespace shell::plugins
