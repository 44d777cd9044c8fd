#include "main/socket_endpoint.h"

#include "config/config.h"
#include "insertion/active_window.h"
#include "shell/event_bus.h"
#include "shell/unix_http_server.h"
#include "windows/companion_windows.h"
#include "windows/translator_window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quolva {
namespace {

std::string socket_path()
{
#ifdef QUOLVA_TEST_BUILD
    // Test suites run side by side, each program on a socket of its own.
    if (const char* path = std::getenv("QUOLVA_SOCKET_PATH"); path && *path)
        return path;
#endif
    return "/tmp/velmora.sock";
}

// A window that does not take the focus still shows the text: focus failures are ignored.
// The popup is built on its first use, and its page starts listening only
// once it has loaded: until then the text is held for it.
void show_posted_text(const std::string& text)
{
    auto config = config::get_config_by_app();
    if (config && config->use_compact_lookup == true) {
        auto popup = windows::show_inline_lookup_window(true);
        shell::events::emit_holding_for("inline_lookup", "change-text", text);
        (void)popup->set_focus();
        return;
    }
    shell::events::emit("change-text", text);
    insertion::remember_active_window();
    auto translator = windows::show_translator_window({.center = false, .to_pointer = true, .focus = false});
    (void)translator->set_focus();
    shell::events::emit("show", "");
}

} // namespace

void start_socket_endpoint()
{
    const std::string path = socket_path();
    auto started = shell::unix_http_server::start(path, show_posted_text);
    if (!started)
        std::fprintf(stderr, "the local socket endpoint is not available: %s\n", started.error().c_str());
}

} // namespace quolva
