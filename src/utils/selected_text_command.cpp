#include "utils/selected_text_command.h"

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "config/config.h"
#include "insertion/active_window.h"
#include "shell/event_bus.h"
#include "shell/gui_queue.h"
#include "utils/selection.h"
#include "windows/translator_window.h"

#include <cstdio>
#include <string>

namespace utils {

void show_translator_window_with_selected_text_command()
{
    // First of all, while the active window is still the user's application.
    insertion::remember_active_window();
    auto config = config::get_config_by_app();

    // Another application may copy bytes that are not UTF-8.
    std::string text;
    if (auto captured = get_selected_text())
        text = base::valid_utf8(*captured);
    else
        std::fprintf(stderr, "Error getting selected text natively: %s\n", captured.error().c_str());

    // One job on the GUI thread rather than a hop there for each of the
    // twenty-odd window and pointer reads and changes below.
    shell::gui::run_sync([&] {
        auto window = windows::show_translator_window({.center = false, .to_pointer = true, .focus = true});
        if (!base::is_blank(text))
            shell::events::emit("change-text", text);
        if (!(config && config->restore_previous_position == true))
            windows::position_translator_window_to_cursor(*window);
        windows::focus_translator_window(*window);
        shell::events::emit("show", "");
    });
}

} // namespace utils
