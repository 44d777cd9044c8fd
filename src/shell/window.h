// Web-view windows: a GTK window holding one web view on the shared web
// context, built from a WindowBuilder and found again by its label. Every
// operation may be called from any thread: it is carried out on the GUI thread
// and the caller waits for it. Positions and outer sizes are physical pixels;
// builder sizes are logical. GTK places windows in logical pixels, so at a
// scale above 1 a position lands on the scale's grid (rounded down).
//
// Each window reports to its own page, as events sent to its label, when it
// moves, is resized, gains or loses the focus, or has files dropped on it; a change of the desktop's
// theme goes to every window (see window_events).
#pragma once

#include "base/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace shell {

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct Position {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

enum class ResizeDirection { East, North, NorthEast, NorthWest, South, SouthEast, SouthWest, West };

enum class Theme { Light, Dark };

namespace window_events {
// Payload {x, y}: the outer position, physical.
inline constexpr const char* moved = "window:moved";
// Payload {width, height}: the inner size, physical.
inline constexpr const char* resized = "window:resized";
// Payload true when the window gained the focus, false when it lost it.
inline constexpr const char* focus = "window:focus";
// Payload "light" or "dark"; sent to every window.
inline constexpr const char* theme_changed = "window:theme-changed";
// Payload {paths}: the local files just dropped onto the window (file_drop.h).
inline constexpr const char* drag_drop = "window:drag-drop";
} // namespace window_events

struct Monitor {
    std::optional<std::string> name;
    Size size;
    Position position;
    Position work_area_position;
    Size work_area_size;
    double scale_factor = 1.0;
};

struct WindowBuilder {
    std::string label;
    std::string page;  // path of the page in the embedded table, e.g. "/pages/index.html"
    std::optional<std::string> title;
    bool fullscreen = false;
    std::optional<Size> inner_size;  // logical
    std::optional<Size> min_inner_size;
    std::optional<Size> max_inner_size;
    bool resizable = true;
    bool minimizable = true;
    bool maximizable = true;
    bool closable = true;
    bool visible = true;
    bool decorations = true;
    bool transparent = false;
    bool always_on_top = false;
    bool focused = true;
    bool skip_taskbar = false;
    bool visible_on_all_workspaces = false;
    // Off for a window that nothing shows: a page composited on the GPU keeps
    // a compositor and its buffers even while its window is hidden.
    bool accelerated_compositing = true;
    // The page loads only when the window is first shown, or when something
    // must run in it (the test build's page driver): for a window that
    // nothing shows, whose page would only slow the start and take memory in
    // the web process that every page shares.
    bool page_on_demand = false;
};

class Window : public std::enable_shared_from_this<Window> {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    const std::string& label() const { return label_; }

    base::Result<void> show();
    base::Result<void> hide();
    base::Result<void> unminimize();
    base::Result<void> minimize();
    base::Result<void> center();
    base::Result<void> set_focus();
    base::Result<void> set_always_on_top(bool on);
    base::Result<void> set_visible_on_all_workspaces(bool on);
    base::Result<void> set_position(Position p);
    base::Result<void> set_size(Size logical);
    base::Result<void> set_title(const std::string& title);
    base::Result<void> set_resizable(bool on);
    base::Result<void> close();

    // Hand the window to the window manager's move or resize, following the
    // pointer while the mouse button that is pressed now stays down.
    base::Result<void> start_dragging();
    base::Result<void> start_resize_dragging(ResizeDirection direction);

    base::Result<Position> inner_position();
    base::Result<Position> outer_position();
    base::Result<Size> outer_size();
    base::Result<Size> inner_size();
    base::Result<double> scale_factor();
    base::Result<std::optional<Monitor>> current_monitor();
    base::Result<std::optional<Monitor>> primary_monitor();
    base::Result<std::vector<Monitor>> available_monitors();
    bool is_visible();
    bool is_focused();
    bool is_minimized();
    bool is_always_on_top();
    bool is_resizable();
    std::string title();

    // GUI thread only.
    GtkWidget* gtk_window() const { return window_; }
    WebKitWebView* web_view() const { return view_; }

    // Runs JavaScript in the page's main world (GUI thread or posted there).
    void evaluate_script(std::string script);

    // GUI thread: runs `then` at once, unless the page loads on demand and its
    // load has not finished: then the load starts if it waited, and `then`
    // runs once it has finished.
    void with_page_loaded(std::function<void()> then);

private:
    friend base::Result<std::shared_ptr<Window>> build_window(const WindowBuilder&);
    friend void forget_window(Window&);
    explicit Window(std::string label) : label_(std::move(label)) {}

    // GUI thread: sends the move and resize events that a configure of the
    // new inner size (logical) brought.
    void report_geometry(int logical_width, int logical_height);
    // GUI thread: the builder's size limits while resizable, else the fixed
    // size (the current one when none is given).
    void apply_size_limits(bool resizable, std::optional<Size> fixed);
    // GUI thread: starts the load of a page that waits to be needed.
    void load_page_on_demand();

    std::string label_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool always_on_top_ = false;
    bool minimized_ = false;
    bool resizable_ = true;
    std::optional<Size> min_size_;  // logical, from the builder
    std::optional<Size> max_size_;
    // What the last move and resize events reported, so that each reports a change once.
    std::optional<Position> reported_position_;
    std::optional<Size> reported_size_;
    // A move asked for while the window was hidden (logical): a window manager
    // maps a window again at its old place, so show() moves it once more.
    std::optional<std::pair<int, int>> hidden_move_;
    // The address of a page that loads on demand, until its load starts; and
    // what waits for that load to finish, until it has.
    std::optional<std::string> page_waiting_;
    std::optional<std::vector<std::function<void()>>> after_page_load_;
};

// Hides a window and drops it from the registry; it is destroyed with its last holder.
void forget_window(Window& window);

// Builds a window; the label must not be in use.
base::Result<std::shared_ptr<Window>> build_window(const WindowBuilder& builder);

// The window of a label, or null.
std::shared_ptr<Window> find_window(const std::string& label);

// Every open window.
std::vector<std::shared_ptr<Window>> all_windows();

// Asked before a window closes on a user's request: answer true to keep it open.
using CloseRequestHandler = bool (*)(Window&);
void set_close_request_handler(CloseRequestHandler handler);

// Pointer position in physical pixels of the virtual desktop.
base::Result<Position> cursor_position();

// The desktop's theme: dark when GTK is asked to prefer dark themes or the
// theme in use is a dark variant.
Theme desktop_theme();

// "light" or "dark", as pages receive it.
const char* theme_name(Theme theme);

} // namespace shell
