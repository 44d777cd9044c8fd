// Hooks that only the test build carries, active only while the page driver
// is enabled (QUOLVA_TEST_DRIVER set): "__test_panic_in_task" starts a worker
// task that panics with the given message, so tests can watch the report.
#pragma once

#include "shell/ipc.h"

namespace test_hooks {

// The dispatcher, with the hooks in front of it when they are active.
shell::ipc::Dispatcher with_test_hooks(shell::ipc::Dispatcher dispatcher);

} // namespace test_hooks
