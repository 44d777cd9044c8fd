// The serial desktop worker: one thread that runs, in the order they were
// handed over, the commands that touch the clipboard or simulate keys, so
// that they never block the GUI thread (whose web views may have to answer
// the clipboard) and their answers keep the order of the page's calls.
#pragma once

#include <functional>
#include <source_location>

namespace utils {

// Queues fn; a panic inside it ends only that task.
void run_on_desktop_worker(std::function<void()> fn, std::source_location site = std::source_location::current());

} // namespace utils
