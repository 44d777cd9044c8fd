#include "windows/writing_indicator.h"

#include "shell/event_bus.h"
#include "shell/panic.h"
#include "windows/companion_windows.h"
#include "windows/pointer_monitor.h"
#include "windows/window_accessors.h"
#include "windows/window_table.h"

#include <cmath>
#include <mutex>

namespace windows {

base::Locked<std::optional<std::string>> WRITING_INDICATOR_PENDING_LANG;
base::Locked<std::optional<placement::Anchor>> CACHED_ANCHOR;

namespace {

// Held across a whole show and across the check and hide of a delayed end, so
// that a show never falls between the two. Neither runs on the GUI thread, so
// holding it while the window operations wait for that thread cannot deadlock.
std::mutex INDICATOR_TURN;
std::uint64_t showings = 0;  // guarded by INDICATOR_TURN

double scale_or_one(shell::Window& window)
{
    auto scale = window.scale_factor();
    return scale ? *scale : 1.0;
}

} // namespace

void position_writing_indicator_window_at_anchor(shell::Window& window, const placement::Anchor& anchor)
{
    double scale = scale_or_one(window);
    auto size = window.outer_size();
    if (!size)
        return;
    if (!(scale > 0) || !std::isfinite(scale))
        shell::panic("the writing indicator's scale factor is not a positive number: " + std::to_string(scale));
    auto monitor = get_current_monitor();
    ignore_failure(window.set_position(placement::writing_indicator(monitor, anchor, *size, scale)));
}

void show_writing_indicator(const std::string& target_language)
{
    std::lock_guard turn(INDICATOR_TURN);
    ++showings;
    auto window = get_writing_indicator_window();
    auto anchor = CACHED_ANCHOR.with_locked([](const auto& a) { return a; });
    if (anchor) {
        position_writing_indicator_window_at_anchor(*window, *anchor);
    } else if (auto pointer = shell::cursor_position()) {
        // The pointer is read in physical pixels and the anchor is logical.
        position_writing_indicator_window_at_anchor(*window,
                                                    placement::pointer_anchor(*pointer, scale_or_one(*window)));
    }
    WRITING_INDICATOR_PENDING_LANG.with_locked([&](auto& pending) { pending = target_language; });
    ignore_failure(window->show());
    ignore_failure(window->set_always_on_top(true));
    shell::events::emit("writing-indicator-start", {{"targetLanguage", target_language}});
}

void hide_writing_indicator()
{
    WRITING_INDICATOR_PENDING_LANG.with_locked([](auto& pending) { pending.reset(); });
    lower_and_hide("writing_indicator");
}

std::uint64_t writing_indicator_showing()
{
    std::lock_guard turn(INDICATOR_TURN);
    return showings;
}

void hide_writing_indicator_of(std::uint64_t showing)
{
    std::lock_guard turn(INDICATOR_TURN);
    if (showings == showing)
        hide_writing_indicator();
}

std::optional<std::string> get_writing_indicator_pending_lang()
{
    return WRITING_INDICATOR_PENDING_LANG.with_locked([](const auto& pending) { return pending; });
}

} // namespace windows
