/*
 * Carries a page's call to the code that answers it and the answer back to the page. Names without
 * the "plugin:" prefix go to the single dispatcher; the others pass the access check and are then
 * looked up by their full name. Copies of an Invocation share one State, so a handler may keep a
 * copy and answer later from another thread. The registry lock covers registration and lookup
 * alone, while handlers run without it on the thread that called handle_call().
 */
#include "shell/ipc.h"

#include "shell/acl.h"
#include "shell/gui_queue.h"
#include "shell/panic.h"

#include <atomic>
#include <map>
#include <mutex>

namespace shell::ipc {

struct Invocation::State {
    std::string command;
    json args;
    std::string window_label;
    std::function<void(const json&)> reply;
    std::atomic<bool> answered{false};
};

namespace {

std::mutex registry_mutex;
std::map<std::string, CommandHandler, std::less<>> plugin_commands;
Dispatcher program_dispatcher;

} // namespace

Invocation::Invocation(std::string command, json args, std::string window_label,
                       std::function<void(const json&)> reply)
    : state_(std::make_shared<State>())
{
    state_->command = std::move(command);
    state_->args = std::move(args);
    state_->window_label = std::move(window_label);
    state_->reply = std::move(reply);
}

const std::string& Invocation::command() const { return state_->command; }
const json& Invocation::args() const { return state_->args; }
const std::string& Invocation::window_label() const { return state_->window_label; }

void Invocation::resolve(json value) const
{
    // The exchange sets the flag and reads its old value in one step, so of two threads answering
    // at once one gets false and posts, and the other's answer is dropped.
    if (state_->answered.exchange(true))
        return;
    // The job holds the State itself, so `reply` is still there when the GUI thread runs it, even
    // if no Invocation is left by then.
    gui::post([state = state_, envelope = json{{"ok", std::move(value)}}] { state->reply(envelope); });
}

void Invocation::reject(std::string error) const
{
    if (state_->answered.exchange(true))
        return;
    gui::post([state = state_, envelope = json{{"err", std::move(error)}}] { state->reply(envelope); });
}

void Invocation::refuse(std::string error) const
{
    if (state_->answered.exchange(true))
        return;
    gui::post([state = state_, envelope = json{{"refused", std::move(error)}}] { state->reply(envelope); });
}

void register_plugin_command(const std::string& key, CommandHandler handler)
{
    std::lock_guard lock(registry_mutex);
    // A second registration under the same key replaces the first handler.
    plugin_commands[key] = std::move(handler);
}

void set_dispatcher(Dispatcher dispatcher)
{
    std::lock_guard lock(registry_mutex);
    program_dispatcher = std::move(dispatcher);
}

void run_answering_panics(const Invocation& call, const std::function<void()>& body, std::source_location site)
{
    // If the body had answered before it threw, this reject changes nothing. Work the body hands
    // to another thread is not covered here and needs its own call to this function.
    if (auto message = run_reporting_panic(body, site))
        call.reject(std::move(*message));
}

void handle_call(const Invocation& call)
{
    const std::string& name = call.command();
    if (!name.starts_with("plugin:")) {
        Dispatcher dispatcher;
        {
            std::lock_guard lock(registry_mutex);
            // Copied so that it runs after the lock is released: a command that registers handlers
            // or calls handle_call() again would otherwise block on this mutex.
            dispatcher = program_dispatcher;
        }
        bool handled = false;
        // With no dispatcher set, `handled` stays false and the call is refused as not found.
        run_answering_panics(call, [&] { handled = dispatcher && dispatcher(call); });
        // After a panic the call has its answer already, and this one is ignored.
        if (!handled)
            call.refuse("Command " + name + " not found");
        return;
    }
    // Pages reach the bridge only when served by the application itself.
    auto allowed = acl::check(name, call.window_label(), true);
    if (!allowed) {
        call.refuse(allowed.error());
        return;
    }
    CommandHandler handler;
    {
        std::lock_guard lock(registry_mutex);
        auto it = plugin_commands.find(name);
        if (it != plugin_commands.end())
            handler = it->second;
    }
    if (!handler) {
        call.refuse("Command " + name + " not found");
        return;
    }
    run_answering_panics(call, [&] { handler(call); });
}

} // namespace shell::ipc
