/*
 * Wraps a socket connection in a GIOStream that remembers whether reading has reached the end of
 * the input. Reads go through a GConverterInputStream, whose EndWatch converter copies the bytes
 * and sets a flag at the end; writes go straight to the connection's own output stream.
 * client_ended() reads that flag, which is never cleared. Both types are registered with GObject,
 * so their structs begin with the parent instance and their cleanup runs in finalize.
 */
#include "shell/watched_connection.h"

#include <algorithm>
#include <cstring>

namespace shell {
namespace {

// Passes bytes through unchanged and notes when its input has ended.
struct EndWatch {
    GObject parent_instance;
    gboolean ended;
};

struct EndWatchClass {
    GObjectClass parent_class;
};

GConverterResult end_watch_convert(GConverter* converter, const void* in, gsize in_size, void* out, gsize out_size,
                                   GConverterFlags flags, gsize* bytes_read, gsize* bytes_written, GError** error)
{
    // Copies what fits. At the end of input with 10 bytes waiting and room for 4, it passes 4 and
    // returns CONVERTED; only the call that takes the last byte, or finds none left, sets the flag
    // and returns FINISHED.
    const gsize n = std::min(in_size, out_size);
    if (n > 0)
        std::memcpy(out, in, n);
    *bytes_read = *bytes_written = n;
    if ((flags & G_CONVERTER_INPUT_AT_END) && n == in_size) {
        reinterpret_cast<EndWatch*>(converter)->ended = TRUE;
        return G_CONVERTER_FINISHED;
    }
    if (n == 0) {
        // A converter may not report success without progress. PARTIAL_INPUT makes the converter
        // stream read more from the socket, NO_SPACE tells it that the output buffer is too small.
        g_set_error_literal(error, G_IO_ERROR, in_size == 0 ? G_IO_ERROR_PARTIAL_INPUT : G_IO_ERROR_NO_SPACE,
                            "no bytes to pass on");
        return G_CONVERTER_ERROR;
    }
    return G_CONVERTER_CONVERTED;
}

void end_watch_converter_init(GConverterIface* iface) { iface->convert = end_watch_convert; }

G_DEFINE_TYPE_WITH_CODE(EndWatch, end_watch, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(G_TYPE_CONVERTER, end_watch_converter_init))

void end_watch_init(EndWatch*) {}
// The type macro requires both functions. They can stay empty because GObject zero-fills new
// instances, so `ended` starts as FALSE.
void end_watch_class_init(EndWatchClass*) {}

// The connection's output as it is, its input through an EndWatch.
struct WatchedConnection {
    GIOStream parent_instance;
    // Each of the three members holds a reference, taken in watch_connection() and dropped in
    // watched_finalize().
    GSocketConnection* connection;
    EndWatch* watch;
    GInputStream* input;
};

struct WatchedConnectionClass {
    GIOStreamClass parent_class;
};

G_DEFINE_TYPE(WatchedConnection, watched_connection, G_TYPE_IO_STREAM)

GInputStream* watched_input(GIOStream* stream) { return reinterpret_cast<WatchedConnection*>(stream)->input; }

GOutputStream* watched_output(GIOStream* stream)
{
    // The stream belongs to the connection and is returned without a new reference, as GIOStream's
    // getter expects.
    return g_io_stream_get_output_stream(G_IO_STREAM(reinterpret_cast<WatchedConnection*>(stream)->connection));
}

gboolean watched_close(GIOStream* stream, GCancellable* cancellable, GError** error)
{
    auto* self = reinterpret_cast<WatchedConnection*>(stream);
    // An error from closing the reading side is ignored; the result reported is that of closing
    // the connection itself.
    g_input_stream_close(self->input, cancellable, nullptr);
    return g_io_stream_close(G_IO_STREAM(self->connection), cancellable, error);
}

// The members stay until finalize: the parent's dispose may still close the stream.
void watched_finalize(GObject* object)
{
    auto* self = reinterpret_cast<WatchedConnection*>(object);
    g_object_unref(self->input);
    g_object_unref(self->watch);
    g_object_unref(self->connection);
    G_OBJECT_CLASS(watched_connection_parent_class)->finalize(object);
}

void watched_connection_init(WatchedConnection*) {}

void watched_connection_class_init(WatchedConnectionClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = watched_finalize;
    GIOStreamClass* stream = G_IO_STREAM_CLASS(klass);
    stream->get_input_stream = watched_input;
    stream->get_output_stream = watched_output;
    stream->close_fn = watched_close;
}

} // namespace

GIOStream* watch_connection(GSocketConnection* connection)
{
    // The members are filled in after construction, so the stream must not be used before this
    // function returns. The caller owns the reference it gets.
    auto* self = static_cast<WatchedConnection*>(g_object_new(watched_connection_get_type(), nullptr));
    self->connection = static_cast<GSocketConnection*>(g_object_ref(connection));
    self->watch = static_cast<EndWatch*>(g_object_new(end_watch_get_type(), nullptr));
    self->input = g_converter_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection)),
                                               G_CONVERTER(self->watch));
    return G_IO_STREAM(self);
}

bool client_ended(GIOStream* stream)
{
    // The cast below is valid only for our own type; for any other stream the answer is false.
    if (!G_TYPE_CHECK_INSTANCE_TYPE(stream, watched_connection_get_type()))
        return false;
    return reinterpret_cast<WatchedConnection*>(stream)->watch->ended;
}

} // namespace shell
