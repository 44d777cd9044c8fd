/*
 * Opens web and mail addresses from the pages in the desktop's default application and turns down
 * requests to run programs. An address must parse and carry a permitted scheme before it is
 * launched; failing either check ends the request with an error. The commands that concern
 * programs share one handler, which can only reject.
 */
#include "shell/plugins/shell_plugin.h"

#include "base/gobject_ptr.h"
#include "base/result.h"
#include "shell/ipc.h"

#include <gio/gio.h>

#include <string>

namespace shell::plugins {
namespace {

using json = nlohmann::ordered_json;

bool openable_scheme(const char* scheme)
{
    // Letter case is ignored, so "HTTPS" matches; a null scheme matches nothing.
    for (const char* allowed : {"http", "https", "mailto"}) {
        if (scheme && g_ascii_strcasecmp(scheme, allowed) == 0)
            return true;
    }
    return false;
}

// The message names no part of the address: it may carry a query with secrets.
base::Result<void> open_address(const std::string& address)
{
    GError* error = nullptr;
    // A successful parse leaves error null, which the launch below needs, since GLib expects an
    // empty error to fill in.
    base::UniqueC<GUri, g_uri_unref> uri(g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, &error));
    if (!uri) {
        g_clear_error(&error);
        return base::make_error("the address to open is not a valid address");
    }
    if (!openable_scheme(g_uri_get_scheme(uri.get())))
        return base::make_error("only http, https and mailto addresses can be opened");
    if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
        std::string reason = error ? error->message : "no application answered";
        g_clear_error(&error);
        return base::make_error("could not open the address: " + reason);
    }
    return {};
}

void open_from_page(const ipc::Invocation& call)
{
    const json& args = call.args();
    if (!args.is_object() || !args.contains("path") || !args["path"].is_string()) {
        call.reject("invalid args for open: the address to open must be a text");
        return;
    }
    auto opened = open_address(args["path"].get<std::string>());
    if (opened)
        call.resolve(nullptr);
    else
        call.reject(opened.error());
}

void refuse_program(const ipc::Invocation& call)
{
    const json& args = call.args();
    // The name serves only the message: when it is missing or not a text it stays empty, and the
    // command is rejected all the same.
    std::string program;
    if (args.is_object() && args.contains("program") && args["program"].is_string())
        program = args["program"].get<std::string>();
    call.reject("program not allowed on the configured shell scope: " + program);
}

} // namespace

void register_shell_plugin()
{
    ipc::register_plugin_command("plugin:shell|open", open_from_page);
    for (const char* key : {"plugin:shell|execute", "plugin:shell|kill", "plugin:shell|stdin_write"})
        ipc::register_plugin_command(key, refuse_program);
}

} // namespace shell::plugins
