/*
 * Owns an xcb connection and turns libxcb's two kinds of failure, a broken connection and a
 * refused request, into error texts. Requests are sent and then waited for in the same method, so
 * callers see blocking calls. When a reply is missing, request_failure decides which kind of
 * failure it was and takes over the error object.
 */
#include "utils/xcb_connection.h"

#include <utility>

namespace utils {

std::string xcb_connection_error_text(int code)
{
    switch (code) {
    case XCB_CONN_ERROR:
        return "X11 connection error: the display could not be reached or the stream broke";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return "X11 connection error: an extension is not supported by the server";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "X11 connection error: out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "X11 connection error: a request exceeded the server's maximum length";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "X11 connection error: the display name could not be parsed";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "X11 connection error: the display has no such screen";
    case XCB_CONN_CLOSED_FDPASSING_FAILED:
        return "X11 connection error: passing a file descriptor failed";
    default:
        return "X11 connection error " + std::to_string(code);
    }
}

std::string xcb_request_error_text(const xcb_generic_error_t& error)
{
    // A GetProperty on a window that does not exist reads "error 3 for request 20.0": error code,
    // major opcode, minor opcode.
    return "X11 request failed: error " + std::to_string(error.error_code) + " for request " +
           std::to_string(error.major_code) + "." + std::to_string(error.minor_code);
}

base::Result<XcbConnection> XcbConnection::connect()
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (int code = xcb_connection_has_error(connection)) {
        // xcb_connect returns an object even when it fails, and that object must be disconnected
        // too.
        xcb_disconnect(connection);
        return base::make_error(xcb_connection_error_text(code));
    }
    return XcbConnection(connection, screen);
}

base::Result<XcbConnection> XcbConnection::connect_with_screen()
{
    auto connection = connect();
    // A failed connect() skips this test and passes on with its own error. A connection without
    // the screen is closed by its destructor on this return.
    if (connection && !connection->screen())
        return base::make_error("the display has no default screen");
    return connection;
}

XcbConnection::XcbConnection(XcbConnection&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)), preferred_screen_(other.preferred_screen_)
{
}

XcbConnection::~XcbConnection()
{
    if (connection_)
        xcb_disconnect(connection_);
}

xcb_screen_t* XcbConnection::screen() const
{
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The roots can only be walked one after another. With preferred screen 1 and a single root,
    // rem reaches 0 after the first step and the result is null.
    for (int i = 0; roots.rem > 0; ++i, xcb_screen_next(&roots))
        if (i == preferred_screen_)
            return roots.data;
    return nullptr;
}

base::Result<void> XcbConnection::check() const
{
    if (int code = xcb_connection_has_error(connection_))
        return base::make_error(xcb_connection_error_text(code));
    return {};
}

base::Result<xcb_atom_t> XcbConnection::intern_atom(std::string_view name, bool only_if_exists) const
{
    auto cookie = xcb_intern_atom(connection_, only_if_exists ? 1 : 0, static_cast<std::uint16_t>(name.size()),
                                  name.data());
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, &error));
    if (!reply)
        return request_failure(error, "InternAtom");
    // With only_if_exists set, an unknown name is no error: the server answers with XCB_ATOM_NONE,
    // which callers must test for.
    return reply->atom;
}

base::Result<std::vector<std::uint8_t>> XcbConnection::read_property(xcb_window_t window, xcb_atom_t property,
                                                                      xcb_atom_t type) const
{
    std::vector<std::uint8_t> bytes;
    std::uint32_t offset = 0;  // in 32-bit units
    for (;;) {
        // The length counts 32-bit units as the offset does, so one reply carries at most 4 MiB
        // and a longer property takes several rounds.
        auto cookie = xcb_get_property(connection_, 0, window, property, type, offset, 1 << 20);
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, &error));
        if (!reply)
            return request_failure(error, "GetProperty");
        // On a type mismatch the server reports the real type and sends no value. The test runs in
        // every round, so a property deleted or retyped between two rounds gives an empty result,
        // not the part read so far.
        if (reply->type == XCB_ATOM_NONE || (type != XCB_ATOM_ANY && reply->type != type))
            return std::vector<std::uint8_t>{};
        auto length = xcb_get_property_value_length(reply.get());
        auto* value = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
        bytes.insert(bytes.end(), value, value + length);
        if (reply->bytes_after == 0)
            return bytes;
        // More bytes remain only after a full chunk, whose length is a multiple of 4, so the
        // division is exact: 4,194,304 bytes advance the offset by 1,048,576.
        offset += static_cast<std::uint32_t>(length) / 4;
    }
}

base::Result<void> XcbConnection::round_trip() const
{
    xcb_generic_error_t* error = nullptr;
    // The focus itself is not wanted. The server handles a connection's requests in order, so this
    // reply proves that the earlier ones were processed.
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), &error));
    if (!reply)
        return request_failure(error, "GetInputFocus");
    return {};
}

base::Error XcbConnection::request_failure(xcb_generic_error_t* error, std::string_view request) const
{
    // Takes ownership of the error, which may be null; the caller must not free it or use it
    // afterwards.
    XcbReply<xcb_generic_error_t> owned(error);
    if (owned)
        return base::make_error(xcb_request_error_text(*owned));
    // No error object usually means a dead connection. If the connection still reports itself
    // healthy, the text names the request instead.
    auto broken = check();
    return base::make_error(broken ? "X11 connection error: no reply to " + std::string(request) : broken.error());
}

} // namespace utils
