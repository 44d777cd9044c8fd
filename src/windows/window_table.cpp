/*
 * Maps each window label to its fixed settings and turns such settings into a window.
 * window_builder() returns a fresh copy of a row, which the caller may adjust before building.
 * build_window() forces the common look and passes on to build_window_direct(), which creates the
 * window and applies the post-build step; failures on this path panic, so callers get a finished
 * window.
 */
#include "windows/window_table.h"

#include "shell/panic.h"

namespace windows {
namespace {

constexpr const char* kPage = "/pages/index.html";

// Fields not set here keep the WindowBuilder defaults; an empty `min` or `max` sets no limit in
// that direction.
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
    // The minimum width of settings equals its opening width, 660, so only its height can shrink,
    // from 800 to 600, unless the caller changes the row first.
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
        // Opening, minimum and maximum size are all 20 by 20, which together with `resizable` off
        // fixes the size.
        auto b = companion(row("thumb", std::nullopt, {20, 20}, shell::Size{20, 20}, shell::Size{20, 20}));
        b.resizable = false;
        b.focused = false;
        b.accelerated_compositing = false;
        b.page_on_demand = true;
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
        // This row sets no size limits; turning `resizable` off is what keeps the user from
        // changing 220 by 44.
        auto b = companion(row("writing_indicator", "", {220, 44}, std::nullopt, std::nullopt));
        b.resizable = false;
        b.transparent = true;
        b.focused = false;
        return b;
    }
    if (label == "dummy") {
        // Built without row(), since this window has its own page and sets no size.
        shell::WindowBuilder b;
        b.label = "dummy";
        b.page = "/pages/dummy.html";
        b.title = "Dummy";
        b.visible = false;
        b.accelerated_compositing = false;
        b.page_on_demand = true;
        return b;
    }
    // Labels match exactly, so a new window needs its own row above before it can be built.
    shell::panic("no window table row for label " + std::string(label));
}

// Must not return: build_window_direct() reads the result right after calling it on failure.
void handle_webview_build_failure(const std::string& error)
{
    shell::panic("failed to create webview window: " + error);
}

// The default `where` is evaluated at the call, so the panic names the caller's line rather than
// this one.
void expect_ok(base::Result<void> done, std::source_location where)
{
    if (!done)
        shell::panic(done.error(), where);
}

void post_process_window(shell::Window& window) { expect_ok(window.set_visible_on_all_workspaces(true)); }

std::shared_ptr<shell::Window> build_window(shell::WindowBuilder builder)
{
    // These two overwrite whatever the row chose. A companion row has decorations off and would
    // gain them here, so it has to go through build_window_direct(). The builder is taken by
    // value, which leaves the caller's copy unchanged.
    builder.transparent = true;
    builder.decorations = true;
    return windows::build_window_direct(builder);
}

std::shared_ptr<shell::Window> build_window_direct(const shell::WindowBuilder& builder)
{
    auto built = shell::build_window(builder);
    if (!built)
        handle_webview_build_failure(built.error());
    // Done before the window is handed out, so no caller receives one that lacks this step. The
    // first star opens the result, the second the shared pointer.
    post_process_window(**built);
    return *built;
}

} // namespace windows
