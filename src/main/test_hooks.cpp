#include "main/test_hooks.h"

#include "insertion/active_window.h"
#include "shell/panic.h"
#include "shell/runtime.h"
#include "shell/window.h"
#include "utils/clipboard_capture.h"
#include "utils/key_chords.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace quolva {

#ifdef QUOLVA_TEST_BUILD
namespace {

// Sends one of the writing session's chords to the focused window, as the
// writing commands do: select_all, copy, right_arrow_click, or the clipboard
// capture ("capture", with "cancelSelect"), which answers the captured text.
// Each call runs as a task of its own, so overlapping calls meet the locks.
void run_key_chord(const shell::ipc::Invocation& call)
{
    shell::runtime::spawn([call] {
        auto keys = utils::KeySimulator::open();
        if (!keys) {
            call.reject(keys.error());
            return;
        }
        std::string chord = call.args().value("chord", std::string());
        if (chord == "capture") {
            auto text = utils::get_selected_text_by_clipboard(*keys, call.args().value("cancelSelect", false));
            text ? call.resolve(*text) : call.reject(text.error());
            return;
        }
        auto sent = chord == "select_all"          ? utils::select_all(*keys)
                    : chord == "copy"              ? utils::copy(*keys)
                    : chord == "right_arrow_click" ? utils::right_arrow_click(*keys)
                                                   : base::Result<void>(base::make_error("unknown chord " + chord));
        sent ? call.resolve(nullptr) : call.reject(sent.error());
    });
}

// Stores a window id as if it had been remembered, for ids the desktop never gives.
void set_previous_window(const shell::ipc::Invocation& call)
{
    insertion::PREVIOUS_ACTIVE_WINDOW.with_locked([&](auto& stored) {
        stored = insertion::ActiveWindow{call.args().value("id", std::string()), 0};
    });
    call.resolve(nullptr);
}

// Builds a hidden window of the given label on the front end's page: for the
// labels that no command opens ("screenshot", and "settings" without a tray).
void open_page_window(const shell::ipc::Invocation& call)
{
    shell::WindowBuilder builder;
    builder.label = call.args().value("label", std::string());
    builder.page = "/pages/index.html";
    builder.visible = false;
    builder.focused = false;
    auto built = shell::build_window(builder);
    built ? call.resolve(nullptr) : call.reject(built.error());
}

// Each frame keeps a page of its own alive and the result is used after the
// call, so the recursion cannot be folded into a loop: the stack runs out.
[[gnu::noinline]] unsigned overflow_stack(unsigned depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<unsigned>::max())
        return 0;
    return overflow_stack(depth + 1) + static_cast<unsigned>(frame[0]);
}

// On the GUI thread the body itself panics; in a task, the task holds the
// call and panics without answering it, and so drops it.
void panic_in_body(const shell::ipc::Invocation& call)
{
    std::string message = call.args().value("message", std::string("test panic"));
    if (call.args().value("thread", std::string()) != "task")
        shell::panic(message);
    shell::runtime::spawn([call, message] { shell::panic(message); });
}

void overflow_stack_of(const shell::ipc::Invocation& call)
{
    if (call.args().value("thread", std::string()) != "task") {
        overflow_stack(0);
        return;
    }
    shell::runtime::spawn([] { overflow_stack(0); });
    call.resolve(nullptr);
}

// Starts a worker task that panics; the call itself is answered first.
void panic_in_task(const shell::ipc::Invocation& call)
{
    std::string message = call.args().value("message", std::string("test panic"));
    shell::runtime::spawn([message] { shell::panic(message); });
    call.resolve(nullptr);
}

using Hook = void (*)(const shell::ipc::Invocation&);

constexpr std::pair<std::string_view, Hook> kHooks[] = {
    {"__test_key_chord", run_key_chord},
    {"__test_open_page_window", open_page_window},
    {"__test_set_previous_window", set_previous_window},
    {"__test_panic_in_task", panic_in_task},
    {"__test_panic_in_body", panic_in_body},
    {"__test_overflow_stack", overflow_stack_of},
};

} // namespace
#endif

shell::ipc::Dispatcher with_test_hooks(shell::ipc::Dispatcher dispatcher)
{
#ifdef QUOLVA_TEST_BUILD
    const char* driver = std::getenv("QUOLVA_TEST_DRIVER");
    if (driver && *driver) {
        return [dispatcher](const shell::ipc::Invocation& call) {
            for (const auto& [name, hook] : kHooks) {
                if (call.command() == name) {
                    hook(call);
                    return true;
                }
            }
            return dispatcher(call);
        };
    }
#endif
    return dispatcher;
}

} // namespace quolva
