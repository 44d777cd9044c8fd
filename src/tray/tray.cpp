/*
 * Builds the tray menu from the settings, the update result and the pin state, and turns the id of
 * a chosen entry into an action. The state is read afresh on each create_tray() call, so a change
 * shows once that runs again; choosing "pin" runs it itself. An id in menu_entries() must match
 * its branch in on_menu_event(), or choosing the entry does nothing.
 */
#include "tray/tray.h"

#include "insertion/active_window.h"
#include "shell/app.h"
#include "shell/panic.h"
#include "shell/update_state.h"
#include "windows/translator_window.h"
#include "windows/window_accessors.h"
#include "windows/window_table.h"

namespace tray {
namespace {

constexpr const char* kIconId = "tray";

std::function<void(bool)> PIN_LISTENER;

void hide_translator()
{
    auto window = shell::find_window("translator");
    if (!window)
        return;
    windows::expect_ok(window->set_focus());
    windows::expect_ok(window->unminimize());
    windows::expect_ok(window->hide());
}

void toggle_pin()
{
    const bool pinned = windows::set_translator_window_always_on_top();
    if (PIN_LISTENER)
        PIN_LISTENER(pinned);
    // The entry's own text follows the pin state, so the menu is rebuilt after the change: once
    // pinned, it reads "Unpin".
    if (auto rebuilt = create_tray(); !rebuilt)
        shell::panic("the tray menu could not be rebuilt: " + rebuilt.error());
}

} // namespace

std::atomic<bool> TRAY_EVENT_REGISTERED = false;

void on_pin_toggled(std::function<void(bool pinned)> listener) { PIN_LISTENER = std::move(listener); }

std::vector<shell::tray::MenuEntry> menu_entries(const config::Config& config, bool update_found, bool pinned)
{
    return {
        {"check_for_updates", update_found ? "\xF0\x9F\x92\xA1 New version available!" : "Check for Updates...", {}},
        {"settings", "Settings", "CmdOrCtrl+,"},
        {"ocr", "OCR", config.ocr_hotkey},
        {"show", "Show", config.display_window_hotkey},
        {"hide", "Hide", {}},
        {"pin", pinned ? "Unpin" : "Pin", {}},
        {"", "", {}},
        {"quit", "Quit", {}},
    };
}

base::Result<void> create_tray()
{
    auto config = config::get_config_by_app();
    const bool update_found = shell::update_state::get_update_result().result.has_value();
    auto entries = menu_entries(config ? *config : config::Config{}, update_found, windows::ALWAYS_ON_TOP);
    if (!shell::tray::icon_exists(kIconId))
        shell::panic(std::string("the tray icon ") + kIconId + " does not exist");
    // A failure returns before the flag below is touched, so a later call can still attach the
    // handler.
    if (auto set = shell::tray::set_menu(kIconId, entries); !set)
        return set;
    // exchange() returns the old value, so even of two simultaneous calls just one sees false.
    if (!TRAY_EVENT_REGISTERED.exchange(true))
        shell::tray::set_menu_handler(kIconId, on_menu_event);
    return {};
}

void on_menu_event(const std::string& id)
{
    if (id == "check_for_updates") {
        windows::show_updater_window();
    } else if (id == "settings") {
        windows::show_settings_window();
    } else if (id == "show") {
        // Must come before the translator is shown, since that window then takes the focus.
        insertion::remember_active_window();
        windows::show_translator_window({.center = false, .to_pointer = false, .focus = true});
    } else if (id == "hide") {
        hide_translator();
    } else if (id == "pin") {
        toggle_pin();
    } else if (id == "quit") {
        shell::app::request_exit(0);
    }
    // "ocr" does nothing on this desktop, nor does an id the menu does not have.
}

} // namespace tray
