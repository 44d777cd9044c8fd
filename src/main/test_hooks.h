// Hooks that only the test build carries, active only while the page driver
// is enabled (QUOLVA_TEST_DRIVER set): "__test_panic_in_task" starts a worker
// task that panics with the given message, so tests can watch the report;
// "__test_key_chord" sends one of the writing session's key chords (or its
// clipboard capture) to the focused window; "__test_set_previous_window"
// stores a window id in the active-window memory as it is given;
// "__test_open_page_window" builds a hidden window of any label on the
// front end's page; "__test_panic_in_body" panics with the given message in
// its body on the GUI thread, or ("thread": "task") in a task that holds the
// call and drops it unanswered; "__test_overflow_stack" overflows the stack
// of the GUI thread, or ("thread": "task") of a worker.
#pragma once

#include "shell/ipc.h"

namespace quolva {

// The dispatcher, with the hooks in front of it when they are active.
shell::ipc::Dispatcher with_test_hooks(shell::ipc::Dispatcher dispatcher);

} // namespace quolva
