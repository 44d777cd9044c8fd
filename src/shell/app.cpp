#include "shell/app.h"

#include "shell/gui_queue.h"
#include "shell/panic.h"
#include "shell/process_info.h"

#include <gtk/gtk.h>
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

} // namespace

int run(RunEventHandler handler)
{
    run_handler = std::move(handler);
    gui::post([] { run_guarded_on_main([] { run_handler(RunEvent::Ready); }); });
    gtk_main();
    std::fflush(stdout);
    if (restart_after_exit) {
        auto args = process_info::own_arguments();
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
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
