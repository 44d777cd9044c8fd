// Process entry: the async runtime, the command line, the command and event
// registry, the shell's plug-ins in their order, the application context on a
// thread with a large stack, then the GUI event loop until the program exits.
#include "fetch/page_http.h"
#include "main/dispatcher.h"
#include "main/startup.h"
#include "main/test_hooks.h"
#include "main/typed_events.h"
#include "shell/app.h"
#include "shell/app_context.h"
#include "shell/gui_queue.h"
#include "shell/ipc.h"
#ifdef QUOLVA_TEST_BUILD
#include "shell/page_driver.h"
#endif
#include "shell/panic.h"
#include "shell/plugins/analytics_plugin.h"
#include "shell/plugins/app_plugin.h"
#include "shell/plugins/autostart_plugin.h"
#include "shell/plugins/event_plugin.h"
#include "shell/plugins/fs_plugin.h"
#include "shell/plugins/http_plugin.h"
#include "shell/plugins/notification_plugin.h"
#include "shell/plugins/path_plugin.h"
#include "shell/plugins/process_plugin.h"
#include "shell/plugins/shell_plugin.h"
#include "shell/plugins/single_instance_plugin.h"
#include "shell/plugins/window_plugin.h"
#include "shell/runtime.h"
#include "shell/tray_icon.h"
#include "shell/web_context.h"
#include "tts/model_probe.h"

#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr size_t kContextStack = 8 * 1024 * 1024;

std::vector<std::string> arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

// Builds the application context on a thread of its own with an 8 MiB stack.
void build_context_on_large_stack()
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kContextStack);
    pthread_t thread;
    static bool panicked = false;
    int err = pthread_create(
        &thread, &attr,
        [](void*) -> void* {
            pthread_setname_np(pthread_self(), "generated-context");
            panicked = !shell::run_guarded([] { shell::build_app_context(); });
            return nullptr;
        },
        nullptr);
    pthread_attr_destroy(&attr);
    if (err != 0)
        shell::panic(std::string("unable to create thread with 8MiB stack: ") + std::strerror(err));
    pthread_join(thread, nullptr);
    if (panicked) {
        std::fprintf(stderr, "the generated context panicked during its creation\n");
        std::exit(101);
    }
}

int run(int argc, char** argv)
{
    if (!shell::runtime::init())
        shell::panic("failed to initialise the async runtime: the worker threads could not start");

    bool silently = quolva::silent_start_requested(arguments(argc, argv));

    quolva::build_event_registry();
    shell::ipc::set_dispatcher(quolva::with_test_hooks(quolva::dispatch));

    // Plug-ins start in this order once the context is built.
    std::vector<std::function<void()>> plugins = {
        [] { shell::plugins::register_analytics_plugin(shell::endpoint_key("analyticsAppKey"), true); },
        [] { shell::plugins::register_http_plugin(fetch::page_http_backend()); },
        [] { shell::plugins::register_shell_plugin(); },
        [] { shell::plugins::register_fs_plugin(); },
        [] { shell::plugins::register_notification_plugin(); },
        [] { shell::plugins::register_single_instance_plugin(quolva::on_second_start); },
        [] { shell::plugins::register_autostart_plugin({"--silently"}); },
        [] { shell::plugins::register_process_plugin(); },
    };

    build_context_on_large_stack();

    // Placement, capture, the clipboard and key simulation all speak X11, so
    // GTK must too, also under a Wayland session's X server.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            std::fprintf(stderr, "Quolva Translator needs an X11 session: DISPLAY is not set.\n");
        else
            std::fprintf(stderr, "Quolva Translator needs an X11 session: cannot open the display \"%s\".\n", display);
        return 1;
    }
    shell::plugins::register_event_plugin();
    shell::plugins::register_app_plugin();
    shell::plugins::register_window_plugin();
    shell::plugins::register_path_plugin();
    for (auto& start : plugins)
        start();
    // After the single-instance plug-in, so that a second start never shows an icon.
    shell::tray::create_configured_icon();
#ifdef QUOLVA_TEST_BUILD
    shell::page_driver::start_if_requested();
#endif
    quolva::setup(silently);
    return shell::app::run(quolva::on_run_event);
}

} // namespace

int main(int argc, char** argv)
{
    // A speech-model probe is this executable run again: it starts nothing else.
    if (tts::is_model_probe(argc, argv))
        tts::run_model_probe(argc, argv);
    shell::prepare_web_process_environment();
    // libxdo and our own X11 connections are used from several threads.
    XInitThreads();
    shell::install_fatal_signal_handlers();
    shell::gui::mark_gui_thread();
    int status = 0;
    shell::run_guarded_on_main([&] { status = run(argc, argv); });
    return status;
}
