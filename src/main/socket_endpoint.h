// The local socket endpoint: other programs of the same user post a text over
// HTTP on "/tmp/velmora.sock" (the test build lets QUOLVA_SOCKET_PATH name
// another path), and it is shown in the translator window, or in the compact
// lookup popup when `useCompactLookup` is on. The reply "ok" comes once the
// window shows the text.
#pragma once

namespace quolva {

// Starts serving on a thread of its own; when the socket cannot be set up, a
// line on standard error says why and the program runs on without it.
void start_socket_endpoint();

} // namespace quolva
