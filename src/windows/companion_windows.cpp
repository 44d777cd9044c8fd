/*
 * Finds each popup by its label, or builds it, and then positions and shows it. Both show
 * functions share find_or_build and differ in how they treat failures: the inline lookup insists
 * on unminimising and showing, while the quick translator carries on past them. Hiding goes
 * through lower_and_hide, which leaves the window in existence for the next show.
 */
#include "windows/companion_windows.h"

#include "shell/event_bus.h"
#include "windows/placement.h"
#include "windows/pointer_monitor.h"
#include "windows/window_table.h"

namespace windows {
namespace {

enum class Unminimize { must_work, may_fail };

// The existing window of `label`, unminimised, or a new one from its table row.
std::shared_ptr<shell::Window> find_or_build(const char* label, Unminimize unminimize)
{
    if (auto existing = shell::find_window(label)) {
        auto done = existing->unminimize();
        // With may_fail the result is dropped, and the window is returned although it may still be
        // minimised.
        if (unminimize == Unminimize::must_work)
            expect_ok(std::move(done));
        return existing;
    }
    return build_window_direct(window_builder(label));
}

} // namespace

void lower_and_hide(const char* label)
{
    if (auto window = shell::find_window(label)) {
        ignore_failure(window->set_always_on_top(false));
        ignore_failure(window->hide());
    }
}

std::shared_ptr<shell::Window> show_inline_lookup_window(bool to_pointer)
{
    auto window = find_or_build("inline_lookup", Unminimize::must_work);
    if (to_pointer) {
        auto place = pointer_on_monitor();
        auto size = window->outer_size();
        // An unreadable size counts as 0 by 0, so the popup still goes near the pointer but is not
        // pushed back by its own width.
        ignore_failure(window->set_position(
            placement::inline_lookup(place.monitor, place.pointer, size ? *size : shell::Size{})));
    }
    expect_ok(window->show());
    return window;
}

void close_inline_lookup_window() { lower_and_hide("inline_lookup"); }

std::shared_ptr<shell::Window> show_quick_translator_window()
{
    auto window = find_or_build("quick_translator", Unminimize::may_fail);
    auto monitor = get_current_monitor();
    // Bottom centring needs the real size; without it the window stays where it was and is still
    // shown.
    if (auto size = window->outer_size()) {
        auto scale = window->scale_factor();
        auto margin = placement::quick_translator_margin(scale ? std::optional(*scale) : std::nullopt);
        ignore_failure(window->set_position(placement::quick_translator(monitor, *size, margin)));
    }
    ignore_failure(window->show());
    // Repeated on every show because hiding turns it off.
    ignore_failure(window->set_always_on_top(true));
    shell::events::emit("quick-translator-shown", nullptr);
    return window;
}

void hide_quick_translator_window() { lower_and_hide("quick_translator"); }

} // namespace windows
