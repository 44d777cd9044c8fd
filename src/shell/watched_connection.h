// A client connection for a server that must know whether a request ran into
// the end of the connection. libsoup takes a chunked body that stops at the
// end of the connection, between two chunks, for a whole one; reading through
// this stream tells such a cut from a body that ended with its last chunk.
// Closing the stream closes the socket.
#pragma once

#include <gio/gio.h>

namespace shell {

// A stream over `connection` (which it keeps a reference to), to hand to the
// server in its place.
GIOStream* watch_connection(GSocketConnection* connection);

// True once a read from `stream`, made by watch_connection(), has met the end
// of the client's side: a request still being read then was cut short.
bool client_ended(GIOStream* stream);

} // namespace shell
