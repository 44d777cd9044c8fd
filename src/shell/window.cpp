/*
 * Builds the application's GTK windows, each holding one web view, and keeps them in a registry
 * keyed by label. Calls from other threads are carried to the GUI thread, where the widgets and
 * the cached window state are used. GTK signal handlers carry a copy of the label and look the
 * window up again, so a signal that arrives after a window was dropped finds nothing. Closing
 * hides a window and takes it out of the registry; its widget is destroyed when the last shared
 * reference goes. GTK works in logical units, while positions and sizes reported to callers are
 * physical pixels.
 */
#include "shell/window.h"

#include "base/ascii_text.h"
#include "base/gobject_ptr.h"
#include "shell/app_protocol.h"
#include "shell/detail/app_context_data.h"
#include "shell/event_bus.h"
#include "shell/file_drop.h"
#include "shell/gui_queue.h"
#include "shell/page_lifetime.h"
#include "shell/panic.h"
#include "shell/webview.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace shell {
namespace {

// Guards the registry map and nothing else. It is not recursive, and signal handlers take it
// through find_window, so do not call GTK or a handler while holding it.
std::mutex registry_mutex;
// Shares ownership of each open window. Callers may hold further references, so leaving the map
// does not by itself end a window.
std::map<std::string, std::shared_ptr<Window>> registry;
// Returns true to keep the window open. While it is null, close requests go through.
CloseRequestHandler close_handler = nullptr;

// Runs `fn` through the GUI queue and hands its result back to the calling thread. `fn` may
// capture the caller's locals by reference, because the caller waits until it has run.
template <typename F>
auto on_gui(F&& fn) -> decltype(fn())
{
    using R = decltype(fn());
    if constexpr (std::is_void_v<R>) {
        gui::run_sync(fn);
    } else {
        // The optional lets a result type without a default constructor cross over: it is built in
        // place inside the queued call and moved out afterwards.
        std::optional<R> out;
        gui::run_sync([&] { out.emplace(fn()); });
        return std::move(*out);
    }
}

// GDK gives monitor rectangles in logical units, so sizes and offsets are multiplied by the
// monitor's own scale: 1920 by 1080 at scale 2 is recorded as 3840 by 2160. The name stays unset
// when GDK knows no model.
Monitor monitor_record(GdkMonitor* m)
{
    Monitor rec;
    int scale = gdk_monitor_get_scale_factor(m);
    GdkRectangle g, w;
    gdk_monitor_get_geometry(m, &g);
    gdk_monitor_get_workarea(m, &w);
    if (const char* model = gdk_monitor_get_model(m))
        rec.name = model;
    rec.size = {static_cast<std::uint32_t>(g.width * scale), static_cast<std::uint32_t>(g.height * scale)};
    rec.position = {g.x * scale, g.y * scale};
    rec.work_area_size = {static_cast<std::uint32_t>(w.width * scale), static_cast<std::uint32_t>(w.height * scale)};
    rec.work_area_position = {w.x * scale, w.y * scale};
    rec.scale_factor = scale;
    return rec;
}

// The built-in icon of every window, set once before the first window exists.
void set_default_icon_once()
{
    // A plain flag is enough, since build_window calls this on the GUI thread.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto icon = detail::window_icon();
    // The pixbuf borrows the pixels without copying them and is given no release function, so the
    // icon's bytes must outlast its use. Rows are packed at four bytes a pixel: an icon 32 wide
    // has a stride of 128.
    const auto pixbuf = base::GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(icon.rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8,
                                 icon.width, icon.height, icon.width * 4, nullptr, nullptr));
    gtk_window_set_default_icon(pixbuf.get());
}

int window_scale(GtkWidget* w) { return gtk_widget_get_scale_factor(w); }

// Connects a handler whose user data is a copy of the window's label, freed
// with the handler when the widget goes: the widget may outlive its Window
// (its destruction is posted to the GUI thread), and so must the label its
// handlers look the window up by.
void connect_with_label(GtkWidget* widget, const char* signal, GCallback callback, const std::string& label)
{
    g_signal_connect_data(widget, signal, callback, g_strdup(label.c_str()),
                          [](gpointer data, GClosure*) { g_free(data); }, GConnectFlags(0));
}

// The window a signal of `widget` belongs to, while it is still registered.
std::shared_ptr<Window> window_of(GtkWidget* widget, gpointer label)
{
    // The widget is compared as well as the label, because a label can be used again: a late
    // signal from a closed window's widget must not be taken for one of the new window with the
    // same name.
    auto window = find_window(static_cast<const char*>(label));
    return window && window->gtk_window() == widget ? window : nullptr;
}

// Every window hears of a change of the desktop's theme once, whichever
// setting brought it.
void watch_theme_once()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    // Starts from the theme in force when the first window is built, so the first event marks a
    // real change from that.
    static Theme reported = desktop_theme();
    auto changed = +[](GObject*, GParamSpec*, gpointer) {
        // One theme switch may alter both watched settings and so call this twice. The second call
        // finds the theme already reported and sends nothing.
        run_guarded_on_main([] {
            Theme now = desktop_theme();
            if (now == reported)
                return;
            reported = now;
            events::emit(window_events::theme_changed, theme_name(now));
        });
    };
    GtkSettings* settings = gtk_settings_get_default();
    g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(changed), nullptr);
    g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(changed), nullptr);
}

gboolean on_focus_change(GtkWidget* widget, GdkEventFocus* event, gpointer label)
{
    // Serves both focus signals: `event->in` is nonzero on gaining focus and zero on losing it.
    // Returning FALSE lets GTK's own focus handling go on.
    if (auto window = window_of(widget, label))
        run_guarded_on_main([&] { events::emit_to(window->label(), window_events::focus, bool(event->in)); });
    return FALSE;
}

// The button and the root coordinates in the form GTK's begin-drag calls take them.
struct PressedPointer {
    gint button;
    gint root_x, root_y;  // logical
};

// The first mouse button held down now, and where the pointer is.
base::Result<PressedPointer> pressed_pointer(GtkWidget* window)
{
    if (!gtk_widget_get_mapped(window))
        return base::make_error("the window is not shown");
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(window));
    gint x, y;
    GdkModifierType mask;
    gdk_window_get_device_position(root, pointer, &x, &y, &mask);
    // Tried in order, so the lowest button wins when several are down: with 1 and 3 held, the drag
    // is tied to button 1.
    const std::pair<GdkModifierType, gint> buttons[] = {
        {GDK_BUTTON1_MASK, 1}, {GDK_BUTTON2_MASK, 2}, {GDK_BUTTON3_MASK, 3}};
    for (auto [bit, button] : buttons)
        if (mask & bit)
            return PressedPointer{button, x, y};
    return base::make_error("no mouse button is pressed");
}

GdkWindowEdge edge_of(ResizeDirection direction)
{
    switch (direction) {
    case ResizeDirection::East: return GDK_WINDOW_EDGE_EAST;
    case ResizeDirection::North: return GDK_WINDOW_EDGE_NORTH;
    case ResizeDirection::NorthEast: return GDK_WINDOW_EDGE_NORTH_EAST;
    case ResizeDirection::NorthWest: return GDK_WINDOW_EDGE_NORTH_WEST;
    case ResizeDirection::South: return GDK_WINDOW_EDGE_SOUTH;
    case ResizeDirection::SouthEast: return GDK_WINDOW_EDGE_SOUTH_EAST;
    case ResizeDirection::SouthWest: return GDK_WINDOW_EDGE_SOUTH_WEST;
    case ResizeDirection::West: return GDK_WINDOW_EDGE_WEST;
    }
    // Reached only by a value outside the enumerators.
    return GDK_WINDOW_EDGE_SOUTH_EAST;
}

} // namespace

Window::~Window()
{
    // The lambda copies the widget pointer instead of capturing `this`: when it is posted from
    // another thread it runs after this object is gone.
    GtkWidget* w = window_;
    auto destroy = [w] { gtk_widget_destroy(w); };
    if (gui::on_gui_thread())
        destroy();
    else
        gui::post(destroy);
}

void forget_window(Window& window)
{
    // The window vanishes from the screen at once, though its widget stays valid for whoever still
    // holds the Window.
    gtk_widget_hide(window.gtk_window());
    page_left(window.label());
    std::shared_ptr<Window> gone;
    {
        std::lock_guard lock(registry_mutex);
        auto it = registry.find(window.label());
        // The identity check leaves alone a newer window registered under the same label, and
        // makes a second call for the same window harmless to the registry.
        if (it != registry.end() && it->second.get() == &window) {
            gone = std::move(it->second);
            registry.erase(it);
        }
    }
    // `gone` may hold the last reference: the widget is destroyed after this returns.
    gui::post([gone] {});
}

// Does the whole construction on the GUI thread and fails without creating a widget when the label
// is taken. The order matters: limits before display, handlers before registration, registration
// before showing.
base::Result<std::shared_ptr<Window>> build_window(const WindowBuilder& b)
{
    return on_gui([&]() -> base::Result<std::shared_ptr<Window>> {
        {
            // The lock covers just the lookup. It is taken again for the insert further down, so
            // that it is not held while GTK code runs.
            std::lock_guard lock(registry_mutex);
            if (registry.count(b.label))
                return base::make_error("a window with label `" + b.label + "` already exists");
        }
        set_default_icon_once();
        std::shared_ptr<Window> window(new Window(b.label));
        GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        window->window_ = w;
        // The role names the window to the desktop (session managers, tests) by its label.
        gtk_window_set_role(GTK_WINDOW(w), b.label.c_str());
        if (b.title)
            gtk_window_set_title(GTK_WINDOW(w), b.title->c_str());
        if (b.inner_size)
            gtk_window_set_default_size(GTK_WINDOW(w), b.inner_size->width, b.inner_size->height);
        // Stored before apply_size_limits, which reads both members, and kept so that
        // set_resizable can bring the limits back later.
        window->min_size_ = b.min_inner_size;
        window->max_size_ = b.max_inner_size;
        // The second argument matters for a window that cannot be resized: it is held at its
        // minimum size if it has one, otherwise at its inner size, and with neither at the size
        // GTK reports.
        window->apply_size_limits(b.resizable, b.min_inner_size ? b.min_inner_size : b.inner_size);
        gtk_window_set_deletable(GTK_WINDOW(w), b.closable);
        gtk_window_set_decorated(GTK_WINDOW(w), b.decorations);
        gtk_window_set_keep_above(GTK_WINDOW(w), b.always_on_top);
        window->always_on_top_ = b.always_on_top;
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(w), b.skip_taskbar);
        gtk_window_set_skip_pager_hint(GTK_WINDOW(w), b.skip_taskbar);
        gtk_window_set_focus_on_map(GTK_WINDOW(w), b.focused);
        gtk_window_set_accept_focus(GTK_WINDOW(w), TRUE);
        // A window that cannot be minimized is presented as a utility window; one that merely
        // cannot be maximized keeps the normal type.
        if (!b.minimizable || !b.maximizable)
            gtk_window_set_type_hint(GTK_WINDOW(w), b.minimizable ? GDK_WINDOW_TYPE_HINT_NORMAL
                                                                  : GDK_WINDOW_TYPE_HINT_UTILITY);
        // The visual must be chosen before the window is realized, as it cannot change afterwards.
        // App-paintable stops GTK from filling the background over the transparent area. On a
        // screen without an RGBA visual the default one stays.
        if (b.transparent) {
            GdkScreen* screen = gtk_widget_get_screen(w);
            if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen))
                gtk_widget_set_visual(w, rgba);
            gtk_widget_set_app_paintable(w, TRUE);
        }
        if (b.fullscreen)
            gtk_window_fullscreen(GTK_WINDOW(w));
        if (b.visible_on_all_workspaces)
            gtk_window_stick(GTK_WINDOW(w));

        WebKitWebView* view = create_web_view(b.label, b.transparent, b.accelerated_compositing);
        window->view_ = view;
        // The container takes over the view's floating reference, so the view belongs to the GTK
        // window and `view_` is a plain borrowed pointer.
        gtk_container_add(GTK_CONTAINER(w), GTK_WIDGET(view));
        watch_file_drops(view, b.label);

        // The GTK window lives as long as its Window object: a close that the
        // handler allows only hides it and drops it from the registry, so a
        // late caller holding the Window never touches a destroyed widget.
        connect_with_label(w, "delete-event",
                           G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer label) -> gboolean {
                               // The handler returns TRUE on every path, because otherwise GTK's
                               // default would destroy the widget while Window objects still point
                               // to it. The local shared pointer also keeps the window alive
                               // through the close handler.
                               auto win = find_window(static_cast<const char*>(label));
                               if (!win)
                                   return TRUE;
                               // Stays false unless the close handler sets it, so without a
                               // handler the window closes.
                               bool keep = false;
                               if (close_handler)
                                   run_guarded_on_main([&] { keep = close_handler(*win); });
                               if (!keep)
                                   forget_window(*win);
                               return TRUE;
                           }),
                           b.label);
        connect_with_label(w, "window-state-event",
                           G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, gpointer label) -> gboolean {
                               // The minimized state is remembered from this event for
                               // is_minimized to return.
                               if (auto win = find_window(static_cast<const char*>(label)))
                                   win->minimized_ = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
                               return FALSE;
                           }),
                           b.label);
        // GTK's own handler ends the signal, so this one runs first and takes
        // the new size from the event.
        connect_with_label(w, "configure-event",
                           G_CALLBACK(+[](GtkWidget* widget, GdkEventConfigure* e, gpointer label) -> gboolean {
                               if (auto win = window_of(widget, label))
                                   run_guarded_on_main([&] { win->report_geometry(e->width, e->height); });
                               return FALSE;
                           }),
                           b.label);
        connect_with_label(w, "focus-in-event", G_CALLBACK(on_focus_change), b.label);
        connect_with_label(w, "focus-out-event", G_CALLBACK(on_focus_change), b.label);
        watch_theme_once();

        const std::string uri = page_base_url() + b.page;
        // A page on demand is just noted here; show, set_focus or with_page_loaded starts the load
        // later.
        if (b.page_on_demand)
            window->page_waiting_ = uri;
        else
            webkit_web_view_load_uri(view, uri.c_str());
        // Showing the window does not show its children, so the view needs a call of its own.
        gtk_widget_show(GTK_WIDGET(view));
        {
            std::lock_guard lock(registry_mutex);
            // Done before the window is shown, since showing it can raise signals whose handlers
            // find the window through the registry.
            registry[b.label] = window;
        }
        // A hidden window is still realized: that creates its GdkWindow, which center and
        // current_monitor use to find the monitor.
        if (b.visible)
            gtk_widget_show(w);
        else
            gtk_widget_realize(w);
        return window;
    });
}

std::shared_ptr<Window> find_window(const std::string& label)
{
    // The result is a shared reference copied under the lock, so the window stays valid for the
    // caller even if it is closed meanwhile.
    std::lock_guard lock(registry_mutex);
    auto it = registry.find(label);
    return it == registry.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Window>> all_windows()
{
    // A snapshot in label order. Callers can close windows while walking it, as the registry is a
    // separate container.
    std::lock_guard lock(registry_mutex);
    std::vector<std::shared_ptr<Window>> out;
    for (auto& [label, w] : registry)
        out.push_back(w);
    return out;
}

void set_close_request_handler(CloseRequestHandler handler) { close_handler = handler; }

base::Result<void> Window::show()
{
    return on_gui([&]() -> base::Result<void> {
        load_page_on_demand();
        gtk_widget_show(window_);
        // A position set while the window was unmapped is applied again after showing, since a
        // window manager may choose its own place for a newly mapped window. It is used once and
        // then cleared.
        if (hidden_move_) {
            gtk_window_move(GTK_WINDOW(window_), hidden_move_->first, hidden_move_->second);
            hidden_move_.reset();
        }
        return {};
    });
}

base::Result<void> Window::hide()
{
    return on_gui([&]() -> base::Result<void> {
        gtk_widget_hide(window_);
        return {};
    });
}

base::Result<void> Window::unminimize()
{
    return on_gui([&]() -> base::Result<void> {
        gtk_window_deiconify(GTK_WINDOW(window_));
        return {};
    });
}

base::Result<void> Window::minimize()
{
    return on_gui([&]() -> base::Result<void> {
        gtk_window_iconify(GTK_WINDOW(window_));
        return {};
    });
}

base::Result<void> Window::center()
{
    return on_gui([&]() -> base::Result<void> {
        GdkDisplay* display = gtk_widget_get_display(window_);
        GdkWindow* gdk = gtk_widget_get_window(window_);
        // Prefers the monitor the window is on, then the primary one, then the first. GDK may know
        // no primary monitor, hence the second fallback.
        GdkMonitor* m = gdk ? gdk_display_get_monitor_at_window(display, gdk) : gdk_display_get_primary_monitor(display);
        if (!m)
            m = gdk_display_get_monitor(display, 0);
        if (!m)
            return base::make_error("no monitor to centre the window on");
        GdkRectangle area;
        gdk_monitor_get_workarea(m, &area);
        int w, h;
        gtk_window_get_size(GTK_WINDOW(window_), &w, &h);
        // Everything here is logical, so no scale enters. With a work area of 1920 by 1040 at (0,
        // 40), an 800 by 600 window goes to (560, 260). A window larger than the area starts above
        // or left of it.
        gtk_window_move(GTK_WINDOW(window_), area.x + (area.width - w) / 2, area.y + (area.height - h) / 2);
        return {};
    });
}

base::Result<void> Window::set_focus()
{
    return on_gui([&]() -> base::Result<void> {
        load_page_on_demand();
        gtk_widget_show(window_);
        GdkWindow* gdk = gtk_widget_get_window(window_);
        // Window managers may refuse focus to a request that looks older than the user's last
        // action. On X11 a fresh server timestamp avoids that; elsewhere there is none to ask for.
        guint32 time = gdk && GDK_IS_X11_WINDOW(gdk) ? gdk_x11_get_server_time(gdk) : GDK_CURRENT_TIME;
        gtk_window_present_with_time(GTK_WINDOW(window_), time);
        // Presenting the window activates it, but the view must hold the focus inside it for keys
        // to reach the page.
        gtk_widget_grab_focus(GTK_WIDGET(view_));
        return {};
    });
}

base::Result<void> Window::set_always_on_top(bool on)
{
    return on_gui([&]() -> base::Result<void> {
        gtk_window_set_keep_above(GTK_WINDOW(window_), on);
        always_on_top_ = on;
        return {};
    });
}

base::Result<void> Window::set_visible_on_all_workspaces(bool on)
{
    return on_gui([&]() -> base::Result<void> {
        if (on)
            gtk_window_stick(GTK_WINDOW(window_));
        else
            gtk_window_unstick(GTK_WINDOW(window_));
        return {};
    });
}

base::Result<void> Window::set_position(Position p)
{
    return on_gui([&]() -> base::Result<void> {
        int scale = window_scale(window_);
        // Physical to logical, rounded down so that negative coordinates, left of or above the
        // origin, behave like positive ones: -3 at scale 2 becomes -2, where a cast alone would
        // give -1.
        int x = static_cast<int>(std::floor(double(p.x) / scale));
        int y = static_cast<int>(std::floor(double(p.y) / scale));
        gtk_window_move(GTK_WINDOW(window_), x, y);
        // An unmapped window keeps the target for show to repeat. A move of a mapped window
        // discards an older pending one, which would otherwise pull the window back.
        if (gtk_widget_get_mapped(window_))
            hidden_move_.reset();
        else
            hidden_move_.emplace(x, y);
        return {};
    });
}

// Takes logical units, unlike set_position, so the size goes to GTK unscaled.
base::Result<void> Window::set_size(Size logical)
{
    return on_gui([&]() -> base::Result<void> {
        gtk_window_resize(GTK_WINDOW(window_), logical.width, logical.height);
        return {};
    });
}

base::Result<void> Window::set_title(const std::string& title)
{
    return on_gui([&]() -> base::Result<void> {
        gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
        return {};
    });
}

base::Result<void> Window::set_resizable(bool on)
{
    return on_gui([&]() -> base::Result<void> {
        // With no size given, turning resizing off freezes the window at its current size; turning
        // it on restores the stored limits.
        apply_size_limits(on, std::nullopt);
        return {};
    });
}

// Expresses both cases as geometry hints: the stored minimum and maximum when resizable, or one
// size used as both when not. A window fixed at 300 by 200 gets 300 by 200 as minimum and as
// maximum.
void Window::apply_size_limits(bool resizable, std::optional<Size> fixed)
{
    GdkGeometry geo{};
    int hints = 0;
    if (resizable) {
        if (min_size_) {
            geo.min_width = min_size_->width;
            geo.min_height = min_size_->height;
            hints |= GDK_HINT_MIN_SIZE;
        }
        if (max_size_) {
            geo.max_width = max_size_->width;
            geo.max_height = max_size_->height;
            hints |= GDK_HINT_MAX_SIZE;
        }
    } else {
        if (!fixed) {
            int w, h;
            gtk_window_get_size(GTK_WINDOW(window_), &w, &h);
            fixed = Size{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
        }
        geo.min_width = geo.max_width = fixed->width;
        geo.min_height = geo.max_height = fixed->height;
        hints = GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE;
    }
    // With no limits the mask is zero and the geometry null, which clears hints from an earlier
    // call, such as those of a window that was fixed until now.
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, hints ? &geo : nullptr,
                                  static_cast<GdkWindowHints>(hints));
    // A window GTK itself holds fixed takes the web view's natural size (200 by
    // 200), far taller than the small popups; equal limits fix it at its own
    // size, and the window manager offers no resizing for it.
    gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
    // Kept separately because GTK's own flag is TRUE even for a fixed window.
    resizable_ = resizable;
}

base::Result<void> Window::start_dragging()
{
    return on_gui([&]() -> base::Result<void> {
        // The drag is handed to the window manager, which follows a button already held down, so
        // without a pressed button the call fails instead of starting one.
        auto pressed = pressed_pointer(window_);
        if (!pressed)
            return base::make_error("cannot start dragging: " + pressed.error());
        gtk_window_begin_move_drag(GTK_WINDOW(window_), pressed->button, pressed->root_x, pressed->root_y,
                                   GDK_CURRENT_TIME);
        return {};
    });
}

base::Result<void> Window::start_resize_dragging(ResizeDirection direction)
{
    return on_gui([&]() -> base::Result<void> {
        auto pressed = pressed_pointer(window_);
        if (!pressed)
            return base::make_error("cannot start resize dragging: " + pressed.error());
        // Same precondition as start_dragging; the direction picks the edge or corner that follows
        // the pointer.
        gtk_window_begin_resize_drag(GTK_WINDOW(window_), edge_of(direction), pressed->button, pressed->root_x,
                                     pressed->root_y, GDK_CURRENT_TIME);
        return {};
    });
}

// Called for configure events, which come for moves and resizes alike. Comparing with the last
// reported values splits them: a plain move sends just the moved event. The first call sends both,
// as nothing has been reported yet.
void Window::report_geometry(int logical_width, int logical_height)
{
    auto position = outer_position();
    int scale = window_scale(window_);
    // The event's size is logical; 800 by 600 at scale 2 is reported as 1600 by 1200.
    Size size{static_cast<std::uint32_t>(logical_width * scale), static_cast<std::uint32_t>(logical_height * scale)};
    if (position && (!reported_position_ || reported_position_->x != position->x ||
                     reported_position_->y != position->y)) {
        // Stored before the event is sent, so a further report of the same position stays silent.
        reported_position_ = *position;
        events::emit_to(label_, window_events::moved, {{"x", position->x}, {"y", position->y}});
    }
    if (!reported_size_ || reported_size_->width != size.width || reported_size_->height != size.height) {
        reported_size_ = size;
        events::emit_to(label_, window_events::resized, {{"width", size.width}, {"height", size.height}});
    }
}

base::Result<void> Window::close()
{
    return on_gui([&]() -> base::Result<void> {
        // Asks the same handler as the user's close button, so a close from code can also be
        // refused. A refusal still returns success.
        bool keep = close_handler && close_handler(*this);
        if (!keep)
            forget_window(*this);
        return {};
    });
}

base::Result<Position> Window::inner_position()
{
    return on_gui([&]() -> base::Result<Position> {
        int scale = window_scale(window_);
        int x, y;
        GdkWindow* gdk = gtk_widget_get_window(window_);
        // The origin on screen is asked for only while the window is mapped; otherwise GTK's
        // remembered position stands in.
        if (gdk && gtk_widget_get_mapped(window_))
            gdk_window_get_origin(gdk, &x, &y);
        else
            gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
        return Position{x * scale, y * scale};
    });
}

base::Result<Position> Window::outer_position()
{
    return on_gui([&]() -> base::Result<Position> {
        int scale = window_scale(window_);
        GdkWindow* gdk = gtk_widget_get_window(window_);
        // The frame extents include the window manager's title bar and borders. While the window
        // is unmapped there is no frame to measure, so the result is the same as inner_position
        // gives.
        if (gdk && gtk_widget_get_mapped(window_)) {
            GdkRectangle frame;
            gdk_window_get_frame_extents(gdk, &frame);
            return Position{frame.x * scale, frame.y * scale};
        }
        int x, y;
        gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
        return Position{x * scale, y * scale};
    });
}

base::Result<Size> Window::outer_size()
{
    return on_gui([&]() -> base::Result<Size> {
        int scale = window_scale(window_);
        GdkWindow* gdk = gtk_widget_get_window(window_);
        // A mapped window is measured with its frame. An unmapped one gives the same size as
        // inner_size, without decorations.
        if (gdk && gtk_widget_get_mapped(window_)) {
            GdkRectangle frame;
            gdk_window_get_frame_extents(gdk, &frame);
            return Size{static_cast<std::uint32_t>(frame.width * scale), static_cast<std::uint32_t>(frame.height * scale)};
        }
        int w, h;
        gtk_window_get_size(GTK_WINDOW(window_), &w, &h);
        return Size{static_cast<std::uint32_t>(w * scale), static_cast<std::uint32_t>(h * scale)};
    });
}

base::Result<Size> Window::inner_size()
{
    return on_gui([&]() -> base::Result<Size> {
        int scale = window_scale(window_);
        int w, h;
        gtk_window_get_size(GTK_WINDOW(window_), &w, &h);
        return Size{static_cast<std::uint32_t>(w * scale), static_cast<std::uint32_t>(h * scale)};
    });
}

base::Result<double> Window::scale_factor()
{
    return on_gui([&]() -> base::Result<double> { return double(window_scale(window_)); });
}

base::Result<std::optional<Monitor>> Window::current_monitor()
{
    return on_gui([&]() -> base::Result<std::optional<Monitor>> {
        GdkWindow* gdk = gtk_widget_get_window(window_);
        // Having no GdkWindow or no monitor is an empty value, not an error, so callers must check
        // both the result and the optional in it.
        if (!gdk)
            return std::optional<Monitor>();
        GdkMonitor* m = gdk_display_get_monitor_at_window(gtk_widget_get_display(window_), gdk);
        if (!m)
            return std::optional<Monitor>();
        return std::optional<Monitor>(monitor_record(m));
    });
}

base::Result<std::optional<Monitor>> Window::primary_monitor()
{
    return on_gui([&]() -> base::Result<std::optional<Monitor>> {
        GdkMonitor* m = gdk_display_get_primary_monitor(gtk_widget_get_display(window_));
        // Some desktops name no primary monitor; the result is then empty.
        if (!m)
            return std::optional<Monitor>();
        return std::optional<Monitor>(monitor_record(m));
    });
}

base::Result<std::vector<Monitor>> Window::available_monitors()
{
    return on_gui([&]() -> base::Result<std::vector<Monitor>> {
        GdkDisplay* display = gtk_widget_get_display(window_);
        std::vector<Monitor> out;
        int n = gdk_display_get_n_monitors(display);
        for (int i = 0; i < n; ++i)
            out.push_back(monitor_record(gdk_display_get_monitor(display, i)));
        return out;
    });
}

bool Window::is_visible()
{
    // This is GTK's visible flag, which stays set while a window is minimized.
    return on_gui([&] { return bool(gtk_widget_get_visible(window_)); });
}

bool Window::is_focused()
{
    return on_gui([&] { return bool(gtk_window_is_active(GTK_WINDOW(window_))); });
}

bool Window::is_minimized()
{
    // Changes when the state event arrives, so it may still be false just after minimize returns.
    return on_gui([&] { return minimized_; });
}

bool Window::is_always_on_top()
{
    // The value last requested; the window manager is not asked whether it complied.
    return on_gui([&] { return always_on_top_; });
}

bool Window::is_resizable()
{
    return on_gui([&] { return resizable_; });
}

std::string Window::title()
{
    return on_gui([&] {
        // GTK owns the returned text, so it is copied while still on the GUI thread. A window
        // without a title gives an empty string.
        const char* t = gtk_window_get_title(GTK_WINDOW(window_));
        return std::string(t ? t : "");
    });
}

void Window::evaluate_script(std::string script)
{
    // The posted call holds a reference, so neither the Window nor its view can go before the
    // script is handed over. This needs the Window to be owned by a shared pointer, as
    // build_window arranges.
    auto self = shared_from_this();
    auto run = [self, script = std::move(script)] {
        // The length -1 means the script ends at its null byte. No callback is passed, so the
        // script's result and errors are dropped, and the call does not wait for it to run.
        webkit_web_view_evaluate_javascript(self->view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
    };
    if (gui::on_gui_thread())
        run();
    else
        gui::post(run);
}

// Runs `then` once a page on demand has finished loading, starting that load if needed. It touches
// the members directly, so call it on the GUI thread. If no such load is in progress, `then` runs
// at once; this includes a window whose page build_window loaded straight away.
void Window::with_page_loaded(std::function<void()> then)
{
    load_page_on_demand();
    if (after_page_load_)
        after_page_load_->push_back(std::move(then));
    else
        then();
}

// The two optionals mark the stages: `page_waiting_` is set before the load, `after_page_load_`
// during it, and neither afterwards. Repeated calls therefore do nothing.
void Window::load_page_on_demand()
{
    if (!page_waiting_)
        return;
    // Must come before the load starts, so that with_page_loaded queues its callbacks from here
    // on.
    after_page_load_.emplace();
    // The handler finds the window by its label: the view may outlive it.
    connect_with_label(GTK_WIDGET(view_), "load-changed",
                       G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer label) {
                           auto window = find_window(static_cast<const char*>(label));
                           // WebKit also reports a load as finished after it failed, so waiting
                           // callbacks run then too. Later loads in the same view find no list and
                           // stop here.
                           if (event != WEBKIT_LOAD_FINISHED || !window || !window->after_page_load_)
                               return;
                           // The list is taken out before it is walked: a callback that calls
                           // with_page_loaded again then runs its function at once instead of
                           // growing the list under the loop.
                           const auto waiting = std::exchange(window->after_page_load_, std::nullopt);
                           for (const auto& then : *waiting)
                               run_guarded_on_main(then);
                       }),
                       label_);
    // The exchange clears the waiting address, and the temporary holding the old text lives until
    // the call returns.
    webkit_web_view_load_uri(view_, std::exchange(page_waiting_, std::nullopt)->c_str());
}

base::Result<Position> cursor_position()
{
    return on_gui([&]() -> base::Result<Position> {
        GdkDisplay* display = gdk_display_get_default();
        GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (!pointer)
            return base::make_error("no pointer device");
        // The fractional position keeps the physical pixel that a scale above 1 would round away.
        double x, y;
        gdk_device_get_position_double(pointer, nullptr, &x, &y);
        // Rounding down keeps the lookup on the right monitor for negative coordinates: -0.5
        // belongs to pixel -1, where a cast would give 0.
        GdkMonitor* m = gdk_display_get_monitor_at_point(display, int(std::floor(x)), int(std::floor(y)));
        int scale = m ? gdk_monitor_get_scale_factor(m) : 1;
        // At scale 2 a logical 100.5 becomes physical 201; from a whole 100 it would have been
        // 200.
        return Position{static_cast<std::int32_t>(std::lround(x * scale)),
                        static_cast<std::int32_t>(std::lround(y * scale))};
    });
}

// The text sent with the theme_changed event.
const char* theme_name(Theme theme) { return theme == Theme::Dark ? "dark" : "light"; }

// The theme counts as dark if the dark preference is on, whatever the theme's name, or if the name
// in force ends in a dark suffix.
Theme desktop_theme()
{
    return on_gui([] {
        gboolean prefer_dark = FALSE;
        gchar* name = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
                     "gtk-theme-name", &name, nullptr);
        // g_object_get returns a copy of the string that the caller must free. This owner does so
        // at the end of the scope, after the last use of `name`.
        const base::GCharPtr theme_setting(name);
        // GTK_THEME overrides the theme setting, as GTK itself does when it loads styles.
        const char* forced = g_getenv("GTK_THEME");
        // An empty GTK_THEME counts as unset, and a missing theme name becomes an empty string.
        // Lowercasing lets the suffix test match any spelling of the case.
        const std::string theme = base::ascii_lower(forced && *forced ? forced : (name ? name : ""));
        // Covers both ways of naming a variant: a theme of its own, as in "Adwaita-dark", and the
        // GTK_THEME form with a colon, as in "Adwaita:dark".
        const bool dark_variant = theme.ends_with("-dark") || theme.ends_with(":dark");
        return prefer_dark || dark_variant ? Theme::Dark : Theme::Light;
    });
}

} // namespace shell
