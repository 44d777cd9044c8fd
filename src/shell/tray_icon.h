// The tray icon that the built-in configuration declares ("trayIcon"), shown
// through libayatana-appindicator, which is loaded at run time: without the
// library or without a tray host nothing appears and the program runs on, the
// menu still being kept. The icon appears once the main loop first goes idle,
// after the start-up has requested its first page. A menu is always replaced
// whole. The indicator opens the menu on a click of the icon and reports no
// clicks of its own; a chosen entry reaches the menu handler with its id, on
// the GUI thread, after the menu's own signal has returned.
#pragma once

#include "base/result.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell::tray {

struct MenuEntry {
    std::string id;  // empty for a separator
    std::string text;
    std::optional<std::string> accelerator;  // shell syntax; one that does not parse is left out
};

using MenuHandler = std::function<void(const std::string& entry_id)>;

// Creates the configured icon; main calls it once GTK is up.
void create_configured_icon();

bool icon_exists(const std::string& icon_id);

// Builds the menu and puts it on the icon; callable from any thread.
base::Result<void> set_menu(const std::string& icon_id, const std::vector<MenuEntry>& entries);

void set_menu_handler(const std::string& icon_id, MenuHandler handler);

} // namespace shell::tray
