/*
 * Shows desktop notifications through libnotify and answers the pages' notification commands.
 * Registration sets up libnotify and binds the commands; it has to run before the first
 * notification, since showing one is refused while libnotify is not initialised. A page's request
 * is checked for its shape, then takes the same path as a native caller's, and the result becomes
 * the reply.
 */
#include "shell/plugins/notification_plugin.h"

#include "base/gobject_ptr.h"
#include "shell/app_context.h"
#include "shell/ipc.h"

#include <libnotify/notify.h>

namespace shell::plugins {
namespace {

using json = nlohmann::ordered_json;

void notify_from_page(const ipc::Invocation& call)
{
    const json& args = call.args();
    // Arguments that are not an object become null here, because value() throws on them; the check
    // below then refuses the null.
    const json options = args.is_object() ? args.value("options", json()) : json();
    if (!options.is_object() || !options.contains("title") || !options["title"].is_string()) {
        call.reject("invalid args for notify: the options need a title text");
        return;
    }
    // A missing body and an explicit null are treated alike: both pass and become an empty text.
    const json body = options.value("body", json());
    if (!body.is_null() && !body.is_string()) {
        call.reject("invalid args for notify: the body must be a text");
        return;
    }
    auto shown = show_notification(options["title"].get<std::string>(), body.is_string() ? body.get<std::string>() : "");
    if (shown)
        call.resolve(nullptr);
    else
        call.reject(shown.error());
}

} // namespace

void register_notification_plugin()
{
    // A failed set-up is not reported here; it shows when show_notification finds libnotify still
    // uninitialised.
    if (!notify_is_initted())
        notify_init(app_context().product_name.c_str());
    // The session's notification server decides what is shown; the pages ask no permission.
    ipc::register_plugin_command("plugin:notification|is_permission_granted",
                                 [](const ipc::Invocation& call) { call.resolve(true); });
    ipc::register_plugin_command("plugin:notification|request_permission",
                                 [](const ipc::Invocation& call) { call.resolve("granted"); });
    ipc::register_plugin_command("plugin:notification|permission_state",
                                 [](const ipc::Invocation& call) { call.resolve("granted"); });
    ipc::register_plugin_command("plugin:notification|notify", notify_from_page);
}

base::Result<void> show_notification(const std::string& title, const std::string& body)
{
    if (!notify_is_initted())
        return base::make_error("notifications are not set up");
    auto notification = base::GObjectPtr<NotifyNotification>::adopt(
        notify_notification_new(title.c_str(), body.empty() ? nullptr : body.c_str(), nullptr));
    GError* error = nullptr;
    if (!notify_notification_show(notification.get(), &error)) {
        // The text is copied before g_clear_error frees the message it comes from.
        std::string reason = error ? error->message : "no answer";
        g_clear_error(&error);
        return base::make_error("no notification server answered: " + reason);
    }
    return {};
}

} // namespace shell::plugins
