// IPC calls from the pages: an Invocation carries the command name, its JSON
// arguments and the calling window's label, and is answered exactly once
// (resolve or reject) from any thread; answers travel through the GUI queue,
// so an answer never overtakes events emitted before it. handle_call() routes
// a call: the program's own commands go to the dispatcher, "plugin:" commands
// pass the access check first and then go to their registered handler.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <source_location>
#include <string>

namespace shell::ipc {

using json = nlohmann::ordered_json;

class Invocation {
public:
    // `reply` receives {"ok": value}, {"err": text} or {"refused": text}; it is
    // called once, on the GUI thread.
    Invocation(std::string command, json args, std::string window_label,
               std::function<void(const json& envelope)> reply);

    const std::string& command() const;
    const json& args() const;
    const std::string& window_label() const;

    // Only the first answer counts; later ones are ignored.
    void resolve(json value) const;
    void reject(std::string error) const;
    // A failure of the call itself (unknown command, access refused): the page
    // sees an Error object rather than the command's own error text.
    void refuse(std::string error) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

using CommandHandler = std::function<void(const Invocation&)>;

// Registers the handler of a plug-in command key, "plugin:<name>|<command>".
void register_plugin_command(const std::string& key, CommandHandler handler);

// The program's own commands. Answers false for a name it does not know.
using Dispatcher = std::function<bool(const Invocation&)>;
void set_dispatcher(Dispatcher dispatcher);

// Routes one call; every call is answered (an unknown command is refused with
// "Command <name> not found", a plug-in call without a grant with the access text,
// a call whose handler panics with the panic's message).
void handle_call(const Invocation& call);

// Runs the body of a call, wherever it runs: a panic is reported as any other
// and rejects the call with its message, so the page is never left waiting.
void run_answering_panics(const Invocation& call, const std::function<void()>& body,
                          std::source_location site = std::source_location::current());

} // namespace shell::ipc
