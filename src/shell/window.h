// Web-view windows: a GTK window holding one web view on the shared web
// context, built from a WindowBuilder and found again by its label. Every
// operation may be called from any thread: it is carried out on the GUI thread
// and the caller waits for it. Positions and outer sizes are physical pixels;
// builder sizes are logical.
#pragma once

#include "shell/result.h"

#include <cstdint>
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
};

class Window : public std::enable_shared_from_this<Window> {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    const std::string& label() const { return label_; }

    Result<void> show();
    Result<void> hide();
    Result<void> unminimize();
    Result<void> minimize();
    Result<void> center();
    Result<void> set_focus();
    Result<void> set_always_on_top(bool on);
    Result<void> set_visible_on_all_workspaces(bool on);
    Result<void> set_position(Position p);
    Result<void> set_size(Size logical);
    Result<void> set_title(const std::string& title);
    Result<void> close();

    Result<Position> outer_position();
    Result<Size> outer_size();
    Result<Size> inner_size();
    Result<double> scale_factor();
    Result<std::optional<Monitor>> current_monitor();
    Result<std::optional<Monitor>> primary_monitor();
    Result<std::vector<Monitor>> available_monitors();
    bool is_visible();
    bool is_focused();
    bool is_minimized();
    bool is_always_on_top();
    std::string title();

    // GUI thread only.
    GtkWidget* gtk_window() const { return window_; }
    WebKitWebView* web_view() const { return view_; }

    // Runs JavaScript in the page's main world (GUI thread or posted there).
    void evaluate_script(std::string script);

private:
    friend Result<std::shared_ptr<Window>> build_window(const WindowBuilder&);
    friend void forget_window(Window&);
    explicit Window(std::string label) : label_(std::move(label)) {}

    std::string label_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool always_on_top_ = false;
    bool minimized_ = false;
};

// Hides a window and drops it from the registry; it is destroyed with its last holder.
void forget_window(Window& window);

// Builds a window; the label must not be in use.
Result<std::shared_ptr<Window>> build_window(const WindowBuilder& builder);

// The window of a label, or null.
std::shared_ptr<Window> find_window(const std::string& label);

// Every open window.
std::vector<std::shared_ptr<Window>> all_windows();

// Asked before a window closes on a user's request: answer true to keep it open.
using CloseRequestHandler = bool (*)(Window&);
void set_close_request_handler(CloseRequestHandler handler);

// Pointer position in physical pixels of the virtual desktop.
Result<Position> cursor_position();

} // namespace shell
