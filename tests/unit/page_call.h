// Calls a plug-in command the way a page of the given window would and pumps
// the GLib main loop until its answer envelope ({"ok": ...} or {"err": ...})
// arrives. Needs the application context (the access-control tables).
#pragma once

#include "shell/ipc.h"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

inline nlohmann::json call_from_page(const std::string& command, nlohmann::json args,
                                     const std::string& window = "translator")
{
    using namespace std::chrono_literals;
    std::optional<nlohmann::json> envelope;
    shell::ipc::handle_call(shell::ipc::Invocation(command, std::move(args), window,
                                                   [&](const nlohmann::json& e) { envelope = e; }));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!envelope && std::chrono::steady_clock::now() < deadline) {
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(1ms);
    }
    return envelope.value_or(nlohmann::json{{"err", "no answer within 5 s"}});
}
