#include "windows/window_accessors.h"

#include "windows/placement.h"
#include "windows/pointer_monitor.h"
#include "windows/window_table.h"

namespace windows {
namespace {

// An existing window is unminimised and focused; a missing one is built.
std::shared_ptr<shell::Window> get_or_build(const char* label)
{
    if (auto existing = shell::find_window(label)) {
        expect_ok(existing->unminimize());
        expect_ok(existing->set_focus());
        return existing;
    }
    return windows::build_window(window_builder(label));
}

void centre_and_show(const char* label)
{
    auto window = get_or_build(label);
    expect_ok(window->center());
    expect_ok(window->show());
}

std::function<void()> UPDATER_SHOWN;

// Room left for the window manager's frame, in logical pixels. Centring
// places the inner window, so the title bar and the bottom edge push it down
// by their sum: the room holds both twice over for common title bars.
constexpr std::uint32_t kTitleBarAllowance = 64;

} // namespace

std::shared_ptr<shell::Window> get_history_window() { return get_or_build("history"); }

std::shared_ptr<shell::Window> get_action_manager_window() { return get_or_build("action_manager"); }

std::shared_ptr<shell::Window> get_writing_indicator_window()
{
    if (auto existing = shell::find_window("writing_indicator"))
        return existing;
    return build_window_direct(window_builder("writing_indicator"));
}

std::shared_ptr<shell::Window> get_thumb_window(std::int32_t x, std::int32_t y)
{
    auto thumb = shell::find_window("thumb");
    if (!thumb)
        thumb = build_window_direct(window_builder("thumb"));
    expect_ok(thumb->unminimize());
    expect_ok(thumb->set_always_on_top(true));
    expect_ok(thumb->set_position(placement::thumb({x, y})));
    return thumb;
}

// The settings window's table size and floor are taller than small screens:
// cut to the monitor it opens on, the Save button at its bottom stays on
// screen instead of below the monitor's edge.
void show_settings_window()
{
    if (!shell::find_window("settings")) {
        auto builder = window_builder("settings");
        const auto monitor = get_current_monitor();
        if (builder.inner_size)
            builder.inner_size = placement::fit_work_area(*builder.inner_size, monitor, kTitleBarAllowance);
        if (builder.min_inner_size)
            builder.min_inner_size = placement::fit_work_area(*builder.min_inner_size, monitor, kTitleBarAllowance);
        windows::build_window(builder);
    }
    centre_and_show("settings");
}

void show_updater_window()
{
    centre_and_show("updater");
    if (UPDATER_SHOWN)
        UPDATER_SHOWN();
}

void on_updater_window_shown(std::function<void()> listener)
{
    UPDATER_SHOWN = std::move(listener);
}

void show_history_window() { centre_and_show("history"); }

void show_action_manager_window() { centre_and_show("action_manager"); }

} // namespace windows
