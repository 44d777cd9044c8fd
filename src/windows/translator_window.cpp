/*
 * Finds or builds the one window labelled "translator" and runs its operations.
 * get_translator_window() does the lookup and placement, and show_translator_window() adds showing
 * and a short stay above other windows. ALWAYS_ON_TOP links the functions that raise the window:
 * the toggle changes it, and the others read it to decide whether to lower the window again.
 */
#include "windows/translator_window.h"

#include "config/config.h"
#include "shell/panic.h"
#include "shell/runtime.h"
#include "windows/placement.h"
#include "windows/pointer_monitor.h"
#include "windows/window_table.h"

#include <chrono>
#include <cstdio>

namespace windows {

std::atomic<bool> ALWAYS_ON_TOP{false};

namespace {

constexpr std::chrono::milliseconds kTemporaryOnTop{1500};

// The configuration, or nothing after printing why it could not be read.
std::optional<config::Config> read_config()
{
    auto read = config::get_config_by_app();
    if (!read) {
        std::fprintf(stderr, "Error getting config: %s\n", read.error().c_str());
        return std::nullopt;
    }
    return *read;
}

// A configuration that cannot be read leaves the window off the taskbar, as
// an absent `hideTheIconInTheDock` does, rather than stopping the program.
std::shared_ptr<shell::Window> build_translator_window(const std::optional<config::Config>& config)
{
    auto builder = window_builder("translator");
    // Replaces the table row's value: only an explicit false in a readable configuration puts the
    // window on the taskbar.
    builder.skip_taskbar = !config || config->hide_the_icon_in_the_dock != false;
    // The namespace is spelled out because the argument is a shell type: the bare name would also
    // bring in shell::build_window as a candidate.
    return windows::build_window(builder);
}

// The text and the error are joined as they are, so `what` must end with its own separator.
void print_failure(const char* what, const base::Result<void>& done)
{
    if (!done)
        std::fprintf(stderr, "%s%s\n", what, done.error().c_str());
}

} // namespace

std::shared_ptr<shell::Window> get_translator_window(TranslatorFlags flags)
{
    // Read before the window is built or focused, so placement uses the pointer as it stood at the
    // call. This runs whatever the flags say, so having no monitor fails here even when nothing
    // would be moved.
    auto place = pointer_on_monitor();
    auto config = read_config();
    auto window = shell::find_window("translator");
    if (window) {
        expect_ok(window->unminimize());
        if (flags.focus)
            expect_ok(window->set_focus());
    } else {
        window = build_translator_window(config);
    }
    // Restoring overrides to_pointer and center, but focus has already been applied above. An
    // absent setting or an unreadable configuration falls through to the flags.
    if (config && config->restore_previous_position == true) {
        expect_ok(window->unminimize());
        return window;
    }
    // to_pointer wins when both flags are set; with neither, the window stays where it is.
    if (flags.to_pointer) {
        auto size = window->outer_size();
        if (!size)
            shell::panic(size.error());
        expect_ok(window->unminimize());
        expect_ok(window->set_position(placement::translator_at_pointer(place.monitor, place.pointer, *size)));
    } else if (flags.center) {
        expect_ok(window->unminimize());
        expect_ok(window->center());
    }
    return window;
}

std::shared_ptr<shell::Window> show_translator_window(TranslatorFlags flags)
{
    auto window = get_translator_window(flags);
    expect_ok(window->show());
    if (flags.focus) {
        ignore_failure(window->set_always_on_top(true));
        // A pinned window needs no timer, as it is to stay on top. The callback holds its own
        // shared pointer, so the window object outlives this call.
        if (!ALWAYS_ON_TOP) {
            // The pin is read again when the moment is over: a pin set meanwhile keeps the window on top.
            shell::runtime::spawn_after(kTemporaryOnTop, [window] {
                if (!ALWAYS_ON_TOP)
                    ignore_failure(window->set_always_on_top(false));
            });
        }
    }
    return window;
}

void focus_translator_window(shell::Window& window)
{
    print_failure("Error unminimizing translator window: ", window.unminimize());
    print_failure("Error focusing translator window: ", window.set_focus());
    // Raising and lowering straight away brings the window forward without leaving it on top; a
    // pinned window skips the lowering.
    bool pinned = ALWAYS_ON_TOP;
    auto raised = window.set_always_on_top(true);
    if (!raised) {
        print_failure("Error enabling always on top for translator window: ", raised);
        return;
    }
    if (!pinned)
        print_failure("Error disabling temporary always on top for translator window: ",
                      window.set_always_on_top(false));
}

void position_translator_window_to_cursor(shell::Window& window)
{
    auto monitor = get_current_monitor();
    // get_current_monitor() can fall back to another monitor without a pointer, but the position
    // cannot, so an unreadable pointer leaves the window unmoved.
    auto pointer = shell::cursor_position();
    auto size = window.outer_size();
    if (!pointer || !size)
        return;
    print_failure("Error setting translator window position: ",
                  window.set_position(placement::translator_to_cursor(monitor, *pointer, *size)));
}

void do_hide_translator_window()
{
    if (auto window = shell::find_window("translator"))
        expect_ok(window->hide());
}

bool set_translator_window_always_on_top()
{
    auto window = shell::find_window("translator");
    if (!window)
        return false;
    bool pinned = !ALWAYS_ON_TOP;
    // The window is changed before the flag is stored, so a refused change never reaches the
    // store.
    expect_ok(window->set_always_on_top(pinned));
    ALWAYS_ON_TOP = pinned;
    return pinned;
}

} // namespace windows
