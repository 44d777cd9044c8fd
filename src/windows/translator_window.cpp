#include "windows/translator_window.h"

#include "shell/panic.h"
#include "windows/window_table.h"

namespace windows {

std::atomic<bool> ALWAYS_ON_TOP{false};

std::shared_ptr<shell::Window> get_translator_window()
{
    // Placement starts from the monitor under the pointer, which also builds "dummy".
    get_current_monitor();
    if (auto existing = shell::find_window("translator"))
        return existing;
    return windows::build_window(window_builder("translator"));
}

void focus_translator_window() { expect_ok(get_translator_window()->set_focus()); }

void show_translator_window() { expect_ok(get_translator_window()->show()); }

void do_hide_translator_window()
{
    if (auto window = shell::find_window("translator"))
        expect_ok(window->hide());
}

} // namespace windows
