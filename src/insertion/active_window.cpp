/*
 * Finds the desktop's active window through X11 properties, keeps it when it belongs to another
 * process, and later sends a request to activate it. Remembering writes PREVIOUS_ACTIVE_WINDOW and
 * focusing reads it, both under its lock. In between, the window id is held as decimal text, which
 * parse_window_id() checks and turns back into a number. A query or an activation opens its own
 * connection through connect_to_root().
 */
#include "insertion/active_window.h"

#include "utils/xcb_connection.h"

#include <unistd.h>

#include <cstring>

namespace insertion {

constinit base::Locked<std::optional<ActiveWindow>> PREVIOUS_ACTIVE_WINDOW;

namespace {

// The first 32-bit item of a property value, if it has one.
std::optional<std::uint32_t> first_card32(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

struct RootConnection {
    utils::XcbConnection x;
    xcb_window_t root;
};

// A connection of its own to the display named by the environment, and the root
// window of its preferred screen.
base::Result<RootConnection> connect_to_root()
{
    auto connection = utils::XcbConnection::connect();
    if (!connection)
        return base::make_error(connection.error());
    xcb_screen_t* screen = connection->screen();
    if (!screen)
        return base::make_error("failed to get screen");
    // The members are initialised left to right, so root is read after the connection has moved;
    // the screen data must survive that move.
    return RootConnection{std::move(*connection), screen->root};
}

} // namespace

base::Result<ActiveWindow> query_active_window()
{
    auto desktop = connect_to_root();
    if (!desktop)
        return base::make_error(desktop.error());
    auto& connection = desktop->x;
    auto active_atom = connection.intern_atom("_NET_ACTIVE_WINDOW");
    auto pid_atom = connection.intern_atom("_NET_WM_PID");
    if (!active_atom)
        return base::make_error(active_atom.error());
    if (!pid_atom)
        return base::make_error(pid_atom.error());
    auto active = connection.read_property(desktop->root, *active_atom, XCB_ATOM_WINDOW);
    if (!active)
        return base::make_error(active.error());
    auto window = first_card32(*active);
    if (!window || *window == XCB_WINDOW_NONE)
        return base::make_error("the desktop reports no active window");
    auto pid = connection.read_property(*window, *pid_atom, XCB_ATOM_CARDINAL);
    if (!pid)
        return base::make_error(pid.error());
    // A window without a usable pid gets 0, which never equals getpid(), so
    // remember_active_window() treats it as another application's.
    return ActiveWindow{std::to_string(*window), first_card32(*pid).value_or(0)};
}

void remember_active_window()
{
    // The query runs before the lock is taken, so X11 traffic does not hold up other users of the
    // stored window. When it fails, the earlier window stays.
    auto active = query_active_window();
    if (!active || active->process_id == static_cast<std::uint64_t>(::getpid()))
        return;
    PREVIOUS_ACTIVE_WINDOW.with_locked([&](auto& stored) { stored = std::move(*active); });
}

// True can also stand for an older window: if this query fails after an earlier success, the
// answer is still true.
bool remember_active_window_command()
{
    auto held = [] { return PREVIOUS_ACTIVE_WINDOW.with_locked([](const auto& stored) { return stored.has_value(); }); };
    bool before = held();
    remember_active_window();
    return before || held();
}

base::Result<std::uint32_t> parse_window_id(const std::string& id)
{
    // Only one sign is dropped: "+42" gives 42, while "+", "++42" and "-1" are invalid.
    std::string_view digits = id;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::uint64_t value = 0;
    bool valid = !digits.empty();
    for (char c : digits) {
        if (c < '0' || c > '9') {
            valid = false;
            break;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps value far below the 64-bit limit: 4294967295 passes,
        // 4294967296 stops here.
        if (value > 0xFFFFFFFFull) {
            valid = false;
            break;
        }
    }
    if (!valid)
        return base::make_error("invalid window id " + id);
    return static_cast<std::uint32_t>(value);
}

namespace {

base::Result<void> send_activation(std::uint32_t window)
{
    auto desktop = connect_to_root();
    if (!desktop)
        return base::make_error(desktop.error());
    auto& connection = desktop->x;
    auto atom = connection.intern_atom("_NET_ACTIVE_WINDOW");
    if (!atom)
        return base::make_error(atom.error());

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.sequence = 0;
    event.window = window;
    event.type = *atom;
    event.data.data32[0] = 1;  // source indication: a normal application
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = window;
    event.data.data32[3] = 0;
    event.data.data32[4] = 0;
    // The event goes to the root window with the substructure masks because a window manager
    // listens there; event.window names the window to activate.
    xcb_send_event(connection.get(), 0, desktop->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    if (xcb_flush(connection.get()) <= 0) {
        auto broken = connection.check();
        // Even if check() finds no error, the failed flush must not be returned as success.
        return broken ? base::Result<void>(base::make_error("X11 connection error: the flush failed")) : broken;
    }
    // Without a reply to wait for, disconnecting right after the flush lets
    // the server drop the message: the text would then be typed into
    // whichever window happens to have the focus.
    return connection.round_trip();
}

} // namespace

base::Result<void> focus_previous_window()
{
    // The lock is held through the whole send, so a concurrent store waits. Success means the
    // request was sent, not that the window has the focus.
    return PREVIOUS_ACTIVE_WINDOW.with_locked([](const std::optional<ActiveWindow>& stored) -> base::Result<void> {
        if (!stored)
            return base::make_error("no previous window recorded");
        auto window = parse_window_id(stored->window_id);
        if (!window)
            return base::make_error(window.error());
        return send_activation(*window);
    });
}

} // namespace insertion
