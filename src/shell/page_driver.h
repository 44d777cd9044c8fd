// The test hook that drives pages, in the test build only (QUOLVA_TEST_BUILD):
// release builds carry none of it. Inert unless QUOLVA_TEST_DRIVER names a
// Unix socket path: then it listens there (mode 0600, peers of our own user
// only) for one JSON object per line, {"window": "<label>", "script": "<body
// of an async function>"}, runs the script in that window's page and answers
// one line, {"ok": <JSON value>} or {"err": "<text>"}.
#pragma once

namespace shell::page_driver {

// Starts the listener when the environment asks for it; call on the GUI thread
// after GTK is initialised.
void start_if_requested();

} // namespace shell::page_driver
