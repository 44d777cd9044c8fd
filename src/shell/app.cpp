#include "shell/app.h"

#include "shell/gui_queue.h"
#include "shell/panic.h"
#include "shell/process_info.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace shell::app {
namespace {

RunEventHandler run_handler;
int exit_code = 0;
bool exiting = false;
bool restart_after_exit = false;

void finish(int code)
{
    if (exiting)
        return;
    exiting = true;
    exit_code = code;
    if (run_handler)
        run_guarded([] { run_handler(RunEvent::Exit); });
    gtk_main_quit();
}

// A logout or `kill` ends the program as its own Quit does: the Exit event
// runs (the clipboard hand-over, the analytics flush) and the status is 0.
gboolean on_terminating_signal(gpointer)
{
    finish(0);
    return G_SOURCE_CONTINUE;
}

} // namespace

int run(RunEventHandler handler)
{
    // Taken now: an installed update replaces the file at this path, and the
    // restart after it must start the new program, not the old one that
    // /proc/self/exe would still run.
    const std::string executable = process_info::own_executable();
    run_handler = std::move(handler);
    for (int sig : {SIGTERM, SIGINT})
        g_unix_signal_add(sig, on_terminating_signal, nullptr);
    gui::post([] { run_guarded_on_main([] { run_handler(RunEvent::Ready); }); });
    gtk_main();
    std::fflush(stdout);
    if (restart_after_exit) {
        auto args = process_info::own_arguments();
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(executable.empty() ? "/proc/self/exe" : executable.c_str(), argv.data());
        std::perror("restart failed");
    }
    return exit_code;
}

void request_exit(int code)
{
    gui::post([code] { finish(code); });
}

void request_restart()
{
    gui::post([] {
        restart_after_exit = true;
        finish(0);
    });
}

} // namespace shell::app
