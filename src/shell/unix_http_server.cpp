/*
 * Accepts connections on a Unix socket and runs a text handler on each complete body. start()
 * prepares the socket file on the caller's thread, then hands the descriptor and a Server to a
 * detached thread, where serve() builds the SoupServer and runs the main loop. on_connection()
 * wraps an accepted socket for libsoup and hangs an Accepted on its remote address;
 * on_request_started() hooks in the size checks before the body is read, and on_request() judges
 * the finished body. The callbacks share the Server by raw pointer, without locks, because they
 * all run on that one thread.
 */
#include "shell/unix_http_server.h"

#include "base/gobject_ptr.h"
#include "base/unique_fd.h"
#include "base/utf8.h"
#include "shell/panic.h"
#include "shell/unix_socket.h"
#include "shell/watched_connection.h"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <thread>

namespace shell::unix_http_server {
namespace {

struct Server {
    TextHandler handler;
    Limits limits;
    // Empty until serve() runs: the SoupServer is created on the thread that uses it.
    base::GObjectPtr<SoupServer> soup;
};

// What we keep of an accepted connection. It travels with the connection's
// remote address, the one object of ours that the server hands back with
// each message.
struct Accepted {
    // drop() shuts down the socket; read_whole() asks the stream whether the client's side has
    // ended.
    base::GObjectPtr<GSocket> socket;
    base::GObjectPtr<GIOStream> stream;
};
constexpr const char* kAcceptedKey = "quolva-accepted";

const Accepted* accepted_of(SoupServerMessage* msg)
{
    GSocketAddress* remote = soup_server_message_get_remote_address(msg);
    return remote ? static_cast<const Accepted*>(g_object_get_data(G_OBJECT(remote), kAcceptedKey)) : nullptr;
}

// Ends a connection from under the server: its pending read fails and the
// request is dropped without a reply.
void drop(SoupServerMessage* msg)
{
    if (const Accepted* accepted = accepted_of(msg))
        g_socket_shutdown(accepted->socket.get(), TRUE, TRUE, nullptr);
}

// Ends the connection of a request that has been read, without a reply.
void close_unanswered(SoupServerMessage* msg)
{
    // Stealing passes the connection and its ownership to us, so libsoup writes no response once
    // on_request() returns.
    const auto stream = base::GObjectPtr<GIOStream>::adopt(soup_server_message_steal_connection(msg));
    g_io_stream_close(stream.get(), nullptr, nullptr);
}

// True when the body was read to its end: within the cap (a chunked body may
// end soon after the connection was dropped for passing it), and without
// running into the end of the connection.
bool read_whole(SoupServerMessage* msg, std::size_t size, const Server& server)
{
    const Accepted* accepted = accepted_of(msg);
    return accepted && !client_ended(accepted->stream.get()) && size <= server.limits.max_body;
}

// Refuses an oversized body by its declared length, before reading it. Chunked requests declare
// none and are left to on_got_chunk().
void on_got_headers(SoupServerMessage* msg, gpointer data)
{
    const auto* server = static_cast<Server*>(data);
    SoupMessageHeaders* headers = soup_server_message_get_request_headers(msg);
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
        static_cast<std::size_t>(soup_message_headers_get_content_length(headers)) > server->limits.max_body)
        drop(msg);
}

void on_got_chunk(SoupServerMessage* msg, GBytes*, gpointer data)
{
    const auto* server = static_cast<Server*>(data);
    SoupMessageBody* body = soup_server_message_get_request_body(msg);
    // This length is the total received so far, not that of the current chunk. With the default
    // cap, 8388608 bytes pass and 8388609 end the connection.
    if (static_cast<std::size_t>(body->length) > server->limits.max_body)
        drop(msg);
}

void on_request_started(SoupServer*, SoupServerMessage* msg, gpointer data)
{
    g_signal_connect(msg, "got-headers", G_CALLBACK(on_got_headers), data);
    g_signal_connect(msg, "got-chunk", G_CALLBACK(on_got_chunk), data);
}

// The conditions below short-circuit from left to right, so the handler runs last and only on text
// that is whole, within the cap and valid UTF-8.
void on_request(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer data)
{
    auto* server = static_cast<Server*>(data);
    SoupMessageBody* body = soup_server_message_get_request_body(msg);
    const base::GBytesPtr bytes(soup_message_body_flatten(body));
    gsize size = 0;
    const auto* raw = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    // An empty body may come with a null data pointer, which std::string must not be given.
    std::string text(raw ? raw : "", size);
    // A panic in the handler ends only this request; the server goes on.
    if (!read_whole(msg, size, *server) || !base::is_valid_utf8(text) ||
        !run_guarded([&] { server->handler(text); })) {
        close_unanswered(msg);
        return;
    }
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    soup_server_message_set_response(msg, "text/plain; charset=UTF-8", SOUP_MEMORY_STATIC, "ok", 2);
}

// Each path returns G_SOURCE_CONTINUE, since removing the source would end accepting for good. A
// failed accept is dropped and the next wake-up awaited.
gboolean on_connection(GSocket* listener, GIOCondition, gpointer data)
{
    auto* server = static_cast<Server*>(data);
    GError* error = nullptr;
    auto client = base::GObjectPtr<GSocket>::adopt(g_socket_accept(listener, nullptr, &error));
    if (!client) {
        g_clear_error(&error);
        return G_SOURCE_CONTINUE;
    }
    if (!unix_socket::peer_is_same_user(g_socket_get_fd(client.get()))) {
        g_socket_close(client.get(), nullptr);
        return G_SOURCE_CONTINUE;
    }
    // GLib counts this timeout in whole seconds and takes 0 as no timeout at all.
    g_socket_set_timeout(client.get(), static_cast<guint>(server->limits.read_timeout.count()));
    auto connection = base::GObjectPtr<GSocketConnection>::adopt(g_socket_connection_factory_create_connection(client.get()));
    auto stream = base::GObjectPtr<GIOStream>::adopt(watch_connection(connection.get()));
    auto local = base::GObjectPtr<GSocketAddress>::adopt(g_socket_get_local_address(client.get(), nullptr));
    auto remote = base::GObjectPtr<GSocketAddress>::adopt(g_socket_get_remote_address(client.get(), nullptr));
    // Attached before libsoup gets the address, so that the message callbacks can find the record
    // through accepted_of(). It is deleted together with the address.
    if (remote)
        g_object_set_data_full(G_OBJECT(remote.get()), kAcceptedKey, new Accepted{client, stream},
                               [](gpointer p) { delete static_cast<Accepted*>(p); });
    if (!local || !remote ||
        !soup_server_accept_iostream(server->soup.get(), stream.get(), local.get(), remote.get(), &error)) {
        g_clear_error(&error);
        g_socket_close(client.get(), nullptr);
    }
    return G_SOURCE_CONTINUE;
}

void serve(int fd, std::unique_ptr<Server> server)
{
    GMainContext* context = g_main_context_new();
    // The context becomes the thread's default before the server is created, so that libsoup's
    // asynchronous work runs in the loop below.
    g_main_context_push_thread_default(context);
    server->soup = base::GObjectPtr<SoupServer>::adopt(SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, nullptr)));
    // The null path makes this the handler for all paths. The raw pointer stays valid because
    // serve() owns the Server for as long as the loop runs.
    soup_server_add_handler(server->soup.get(), nullptr, on_request, server.get(), nullptr);
    g_signal_connect(server->soup.get(), "request-started", G_CALLBACK(on_request_started), server.get());
    GError* error = nullptr;
    auto listener = base::GObjectPtr<GSocket>::adopt(g_socket_new_from_fd(fd, &error));
    if (!listener)
        panic(std::string("the local endpoint's socket could not be taken over: ") + error->message);
    // Non-blocking, so that a client that vanishes between the wake-up and the accept cannot stall
    // the loop.
    g_socket_set_blocking(listener.get(), FALSE);
    GSource* source = g_socket_create_source(listener.get(), G_IO_IN, nullptr);
    g_source_set_callback(source, G_SOURCE_FUNC(on_connection), server.get(), nullptr);
    g_source_attach(source, context);
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    g_main_loop_run(loop);
}

} // namespace

base::Result<void> start(const std::string& path, TextHandler handler, Limits limits)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return base::make_error("the socket path is too long: " + path);
    // The check above leaves room for the final NUL: sun_path has 108 bytes on Linux, so the
    // longest path is 107. The old file is removed next because bind() fails on a path that
    // exists.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    base::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return base::Error::from_errno("could not create a socket");
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int err = errno;
        return base::Error::from_errno("could not bind " + path, err);
    }
    // No one can connect before listen(), so the file is private before it is reachable.
    if (::chmod(path.c_str(), 0600) != 0) {
        // Saved first, as unlink() may overwrite errno.
        const int err = errno;
        ::unlink(path.c_str());
        return base::Error::from_errno("could not make " + path + " private", err);
    }
    if (::listen(fd.get(), SOMAXCONN) != 0) {
        const int err = errno;
        return base::Error::from_errno("could not listen on " + path, err);
    }
    auto server = std::make_unique<Server>(Server{std::move(handler), limits, {}});
    // Ownership of the descriptor leaves the UniqueFd here and ends up with the GSocket in
    // serve(). Clients that connect before the loop runs wait in the listen backlog.
    std::thread([fd = fd.release(), server = std::move(server)]() mutable {
        pthread_setname_np(pthread_self(), "socket-server");
        run_guarded([&] { serve(fd, std::move(server)); });
    }).detach();
    return {};
}

} // namespace shell::unix_http_server
