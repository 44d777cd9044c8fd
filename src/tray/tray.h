// The tray menu: eight entries whose texts follow the update result, the pin
// state and two hotkeys of the settings. create_tray() builds it whole and
// puts it on the tray icon "tray" on every change; the menu handler carries
// out the chosen entry.
#pragma once

#include "base/result.h"
#include "config/config.h"
#include "shell/tray_icon.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace tray {

// Set by the first create_tray() that put its menu on the icon, together with
// attaching the menu handler, so the handler is attached exactly once.
extern std::atomic<bool> TRAY_EVENT_REGISTERED;

// Called on the GUI thread with the new state after the "pin" entry was
// chosen; start-up passes it on to the pages.
void on_pin_toggled(std::function<void(bool pinned)> listener);

// The entries in their order, for the given state.
std::vector<shell::tray::MenuEntry> menu_entries(const config::Config& config, bool update_found, bool pinned);

// Reads the settings (all unset when they cannot be read), builds the menu and
// sets it on the icon; the error is the shell's.
base::Result<void> create_tray();

// What a chosen entry does, by its id; an unknown id does nothing.
void on_menu_event(const std::string& id);

} // namespace tray
