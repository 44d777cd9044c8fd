#include "windows/window_table.h"

#include "shell/panic.h"

#include <cstdio>
#include <limits>

namespace windows {
namespace {

constexpr const char* kPage = "/pages/index.html";

shell::WindowBuilder row(std::string label, std::optional<std::string> title, shell::Size size,
                         std::optional<shell::Size> min, std::optional<shell::Size> max)
{
    shell::WindowBuilder b;
    b.label = std::move(label);
    b.page = kPage;
    b.title = std::move(title);
    b.inner_size = size;
    b.min_inner_size = min;
    b.max_inner_size = max;
    return b;
}

// A companion window: no minimise, maximise or close, no decorations, hidden.
shell::WindowBuilder companion(shell::WindowBuilder b)
{
    b.minimizable = false;
    b.maximizable = false;
    b.closable = false;
    b.visible = false;
    b.decorations = false;
    b.skip_taskbar = true;
    return b;
}

} // namespace

shell::WindowBuilder window_builder(std::string_view label)
{
    if (label == "translator") {
        auto b = row("translator", "Quolva Translator", {620, 700}, shell::Size{540, 600}, std::nullopt);
        b.visible = false;
        b.focused = false;
        b.skip_taskbar = true;
        return b;
    }
    if (label == "settings" || label == "history" || label == "action_manager" || label == "updater") {
        shell::WindowBuilder b;
        if (label == "settings")
            b = row("settings", "Quolva Translator Settings", {660, 800}, shell::Size{660, 600}, std::nullopt);
        else if (label == "history")
            b = row("history", "Quolva Translator History", {760, 720}, shell::Size{660, 600}, std::nullopt);
        else if (label == "action_manager")
            b = row("action_manager", "Quolva Translator Action Manager", {700, 700}, shell::Size{660, 600},
                    std::nullopt);
        else
            b = row("updater", "Quolva Translator Updater", {500, 500}, shell::Size{200, 200}, std::nullopt);
        b.skip_taskbar = true;
        return b;
    }
    if (label == "thumb") {
        auto b = companion(row("thumb", std::nullopt, {20, 20}, shell::Size{20, 20}, shell::Size{20, 20}));
        b.resizable = false;
        b.focused = false;
        return b;
    }
    if (label == "inline_lookup")
        return companion(row("inline_lookup", "", {240, 60}, shell::Size{180, 48}, shell::Size{500, 400}));
    if (label == "quick_translator") {
        auto b = companion(row("quick_translator", "", {560, 320}, shell::Size{420, 220}, shell::Size{820, 620}));
        b.transparent = true;
        b.focused = false;
        return b;
    }
    if (label == "writing_indicator") {
        auto b = companion(row("writing_indicator", "", {220, 44}, std::nullopt, std::nullopt));
        b.resizable = false;
        b.transparent = true;
        b.focused = false;
        return b;
    }
    if (label == "dummy") {
        shell::WindowBuilder b;
        b.label = "dummy";
        b.page = "/pages/dummy.html";
        b.title = "Dummy";
        b.visible = false;
        return b;
    }
    shell::panic("no window table row for label " + std::string(label));
}

void handle_webview_build_failure(const std::string& error)
{
    shell::panic("failed to create webview window: " + error);
}

void expect_ok(shell::Result<void> done)
{
    if (!done)
        shell::panic(done.error());
}

void post_process_window(shell::Window& window)
{
    auto done = window.set_visible_on_all_workspaces(true);
    if (!done)
        shell::panic(done.error());
}

std::shared_ptr<shell::Window> build_window(shell::WindowBuilder builder)
{
    builder.transparent = true;
    builder.decorations = true;
    return windows::build_window_direct(builder);
}

std::shared_ptr<shell::Window> build_window_direct(const shell::WindowBuilder& builder)
{
    auto built = shell::build_window(builder);
    if (!built)
        handle_webview_build_failure(built.error());
    post_process_window(**built);
    return *built;
}

std::optional<shell::Monitor> monitor_containing(const std::vector<shell::Monitor>& monitors, shell::Position p)
{
    for (const auto& m : monitors) {
        // Sums in 64 bits, then kept in the signed 32-bit range as the positions are.
        auto clamp32 = [](std::int64_t v) {
            return std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max());
        };
        std::int64_t right = clamp32(std::int64_t(m.position.x) + m.size.width);
        std::int64_t bottom = clamp32(std::int64_t(m.position.y) + m.size.height);
        if (m.position.x <= p.x && p.x <= right && m.position.y <= p.y && p.y <= bottom)
            return m;
    }
    return std::nullopt;
}

shell::Monitor get_current_monitor()
{
    auto dummy = shell::find_window("dummy");
    if (!dummy) {
        auto built = shell::build_window(window_builder("dummy"));
        if (!built)
            handle_webview_build_failure(built.error());
        dummy = *built;
    }
    auto pointer = shell::cursor_position();
    if (!pointer)
        shell::panic("Error getting mouse position");
    auto monitors = dummy->available_monitors();
    if (!monitors) {
        std::fprintf(stderr, "Error get available monitors: %s\n", monitors.error().c_str());
    } else if (auto found = monitor_containing(*monitors, *pointer)) {
        return *found;
    }
    auto current = dummy->current_monitor();
    if (!current)
        shell::panic(current.error());
    if (*current)
        return **current;
    auto primary = dummy->primary_monitor();
    if (!primary)
        shell::panic(primary.error());
    if (*primary)
        return **primary;
    shell::panic("No current monitor found");
}

} // namespace windows
