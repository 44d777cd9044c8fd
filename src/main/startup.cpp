#include "main/startup.h"

#include "base/debug_text.h"
#include "fetch/update_transport.h"
#include "main/event_listeners.h"
#include "main/socket_endpoint.h"
#include "main/typed_events.h"
#include "main/update_checks.h"

#include "shell/app_context.h"
#include "shell/event_bus.h"
#include "shell/panic.h"
#include "shell/plugins/analytics_plugin.h"
#include "shell/plugins/global_shortcut_plugin.h"
#include "shell/plugins/notification_plugin.h"
#include "shell/plugins/updater_plugin.h"
#include "tray/tray.h"
#include "utils/clipboard.h"
#include "windows/translator_window.h"
#include "windows/window_accessors.h"
#include "windows/window_table.h"

#include <cstdio>

namespace quolva {
namespace {

bool keep_translator_open(shell::Window& window)
{
    if (window.label() != "translator")
        return false;
    windows::do_hide_translator_window();
    return true;
}

void tell_pages_pinned_from_tray(bool pinned)
{
    shell::events::emit(std::string(event_name<PinnedFromTrayEvent>()),
                        payload_json(PinnedFromTrayEvent{.pinned = pinned}));
}

} // namespace

bool silent_start_requested(const std::vector<std::string>& args)
{
    for (const auto& a : args)
        if (a == "--silently")
            return true;
    return false;
}

std::string second_start_line(const std::string& product, const std::vector<std::string>& args,
                              const std::string& cwd)
{
    std::string list = "[";
    for (size_t i = 0; i < args.size(); ++i)
        list += (i ? ", " : "") + base::quoted(args[i]);
    list += "]";
    return product + ", " + list + ", " + cwd;
}

void setup(bool silently)
{
    shell::set_close_request_handler(keep_translator_open);
    tray::on_pin_toggled(tell_pages_pinned_from_tray);
    if (auto tray = tray::create_tray(); !tray)
        shell::panic("building the application failed: " + tray.error());
    // With no chord of its own: the pages register every hotkey.
    shell::plugins::register_global_shortcut_plugin();
    shell::plugins::register_updater_plugin(fetch::update_transport());
    windows::on_updater_window_shown(listen_for_updater_window_check);
    windows::get_thumb_window(0, 0);
    auto translator = windows::get_translator_window();
    if (silently) {
        windows::do_hide_translator_window();
    } else {
        windows::expect_ok(translator->set_focus());
        windows::expect_ok(translator->show());
    }
    start_socket_endpoint();
    start_periodic_update_check();
    listen_for_pin_and_config();
}

void on_run_event(shell::app::RunEvent event)
{
    switch (event) {
    case shell::app::RunEvent::Exit:
        shell::plugins::track_event("app_exited");
        shell::plugins::flush_analytics();
        utils::hand_over_clipboard();
        break;
    case shell::app::RunEvent::Ready:
        shell::plugins::track_event("app_started");
        std::printf("mouse event hook skipped in linux!\n");
        std::fflush(stdout);
        start_first_update_check();
        break;
    }
}

void on_second_start(const std::vector<std::string>& args, const std::string& cwd)
{
    std::printf("%s\n", second_start_line(shell::app_context().product_name, args, cwd).c_str());
    std::fflush(stdout);
    auto shown = shell::plugins::show_notification("This app is already running!", "You can find it in the tray menu.");
    if (!shown)
        std::fprintf(stderr, "could not show the notification: %s\n", shown.error().c_str());
}

} // namespace quolva
