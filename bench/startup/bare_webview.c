/* The start-up baseline: the least a WebKitGTK 4.1 window program does before
 * its page runs a script. One GTK window, one web view, one empty page whose
 * only script posts its own clock to a script message handler. Every time a
 * page's script reports, a line goes to stdout:
 *
 *     script <window number> <CLOCK_MONOTONIC in µs> <page clock in ms since the epoch>
 *
 * With --second-window a second such window opens once the first page has
 * reported, so that the process tree can be measured with two windows open.
 * With --related-view as well, the second window's view is related to the
 * first one's and so shares its web process, as the program's views do;
 * without it each view gets a web process of its own.
 * The program runs until it is closed or sent SIGTERM. */
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>
#include <string.h>

static const char page[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>bare</title>"
    "<script>window.webkit.messageHandlers.ready.postMessage("
    "performance.timeOrigin + performance.now());</script></head><body></body></html>";

static gboolean want_second_window;
static gboolean want_related_view;
static GtkWidget *first_view;
static int windows_open;

static void open_window(int number);

static void on_ready(WebKitUserContentManager *manager, WebKitJavascriptResult *result, gpointer data)
{
    (void)manager;
    int number = GPOINTER_TO_INT(data);
    gint64 now = g_get_monotonic_time();
    JSCValue *value = webkit_javascript_result_get_js_value(result);
    double page_clock = jsc_value_to_double(value);
    printf("script %d %" G_GINT64_FORMAT " %.3f\n", number, now, page_clock);
    fflush(stdout);
    if (number == 1 && want_second_window)
        open_window(2);
}

static void on_window_destroyed(GtkWidget *window, gpointer data)
{
    (void)window;
    (void)data;
    if (--windows_open == 0)
        gtk_main_quit();
}

static void open_window(int number)
{
    WebKitUserContentManager *manager = webkit_user_content_manager_new();
    g_signal_connect(manager, "script-message-received::ready", G_CALLBACK(on_ready), GINT_TO_POINTER(number));
    webkit_user_content_manager_register_script_message_handler(manager, "ready");
    GtkWidget *view;
    if (first_view && want_related_view)
        view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", first_view, "user-content-manager",
                                       manager, NULL));
    else
        view = webkit_web_view_new_with_user_content_manager(manager);
    g_object_unref(manager);
    if (!first_view)
        first_view = view;

    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    char title[32];
    snprintf(title, sizeof title, "bare webview %d", number);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroyed), NULL);
    windows_open++;
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
    gtk_widget_show_all(window);
}

static gboolean on_terminate(gpointer data)
{
    (void)data;
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

int main(int argc, char **argv)
{
    gtk_init(&argc, &argv);
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--second-window") == 0) {
            want_second_window = TRUE;
        } else if (strcmp(argv[i], "--related-view") == 0) {
            want_related_view = TRUE;
        } else {
            fprintf(stderr, "usage: %s [--second-window [--related-view]]\n", argv[0]);
            return 2;
        }
    }
    g_unix_signal_add(SIGTERM, on_terminate, NULL);
    open_window(1);
    gtk_main();
    return 0;
}
