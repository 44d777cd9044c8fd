// A window's signal handlers look their window up by its label, and they may
// run after the Window is gone: released off the GUI thread, it posts the
// widget's destruction, and the widget goes on receiving events until that
// runs. This test is built with the address sanitizer, so a handler that reads
// a label freed with its Window fails it.
#include "gui_test_home.h"
#include "shell/window.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

// GTK and fontconfig keep their caches for the life of the process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

void drain_gui_queue()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Emits one of the window's event signals as the desktop would deliver it.
void deliver(GtkWidget* widget, const std::string& signal)
{
    const GdkEventType type = signal.starts_with("focus")   ? GDK_FOCUS_CHANGE
                              : signal == "window-state-event" ? GDK_WINDOW_STATE
                              : signal == "configure-event"    ? GDK_CONFIGURE
                                                               : GDK_DELETE;
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    if (type == GDK_FOCUS_CHANGE)
        event->focus_change.in = signal == "focus-in-event";
    if (type == GDK_WINDOW_STATE)
        event->window_state.new_window_state = GDK_WINDOW_STATE_ICONIFIED;
    if (type == GDK_CONFIGURE) {
        event->configure.width = 300;
        event->configure.height = 200;
    }
    gboolean handled = FALSE;
    g_signal_emit_by_name(widget, signal.c_str(), event, &handled);
    gdk_event_free(event);
}

TEST(WindowSignalLabel, HandlersThatRunAfterTheirWindowIsGoneReadAnIntactLabel)
{
    ASSERT_TRUE(start_gui_test("window-signal-label")) << "no display";

    // Long enough to live in a buffer of its own, apart from the Window.
    const std::string label = "a-window-whose-label-needs-a-buffer";
    shell::WindowBuilder builder;
    builder.label = label;
    builder.page = "/pages/dummy.html";
    builder.visible = false;
    auto built = shell::build_window(builder);
    ASSERT_TRUE(built) << built.error();
    std::shared_ptr<shell::Window> window = std::move(*built);
    GtkWidget* widget = window->gtk_window();
    bool destroyed = false;
    g_signal_connect(widget, "destroy",
                     G_CALLBACK(+[](GtkWidget*, gpointer flag) { *static_cast<bool*>(flag) = true; }), &destroyed);

    shell::forget_window(*window);
    drain_gui_queue();
    // The last holder lets go on another thread: the destruction is posted.
    std::thread([held = std::move(window)]() mutable { held.reset(); }).join();
    ASSERT_FALSE(destroyed);

    for (const char* signal :
         {"focus-in-event", "focus-out-event", "window-state-event", "configure-event", "delete-event"})
        deliver(widget, signal);
    EXPECT_EQ(shell::find_window(label), nullptr);

    drain_gui_queue();
    EXPECT_TRUE(destroyed);
}

} // namespace
