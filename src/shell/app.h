// The application's run loop: run() drives the GTK main loop, reports Ready
// once the loop has started and Exit before it ends; request_exit() may be
// called from any thread. SIGTERM and SIGINT end the loop as request_exit(0).
#pragma once

#include <functional>

namespace shell::app {

enum class RunEvent { Ready, Exit };
using RunEventHandler = std::function<void(RunEvent)>;

// GTK must be initialised. Answers the exit status.
int run(RunEventHandler handler);

// Ends the run loop with `code` after the Exit event has been handled.
void request_exit(int code);

// Ends the run loop, then starts the program again with the same arguments.
void request_restart();

} // namespace shell::app
