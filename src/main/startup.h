// What start-up hands to the shell: the setup step that runs once the shell is
// up, the run-event handler, the close-request handler and the callback for a
// second start of the program.
#pragma once

#include "shell/app.h"

#include <string>
#include <vector>

namespace quolva {

// True when an argument equals "--silently" (the program path included).
bool silent_start_requested(const std::vector<std::string>& args);

void setup(bool silently);

void on_run_event(shell::app::RunEvent event);

// The running instance's answer to a second start.
void on_second_start(const std::vector<std::string>& args, const std::string& cwd);

// The line printed for a second start: name, argument list and directory.
std::string second_start_line(const std::string& product, const std::vector<std::string>& args,
                              const std::string& cwd);

} // namespace quolva
