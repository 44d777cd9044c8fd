#include "shell/file_drop.h"

#include "base/gobject_ptr.h"
#include "shell/event_bus.h"
#include "shell/panic.h"
#include "shell/plugins/fs_scope.h"
#include "shell/window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace shell {
namespace {

namespace fs = std::filesystem;

struct DropWatch {
    std::string label;
    // Set between the drop and the arrival of the list asked for at it;
    // WebKit's own requests while the drag moves pass untouched.
    bool awaiting_list = false;
};

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

bool offers_file_list(GdkDragContext* context)
{
    // A drag out of one of our own views (a link, a picture) is the page's business.
    if (gtk_drag_get_source_widget(context))
        return false;
    for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next)
        if (GDK_POINTER_TO_ATOM(t->data) == uri_list_atom())
            return true;
    return false;
}

bool is_this_host(const char* host)
{
    return !host || std::strcmp(host, "localhost") == 0 || std::strcmp(host, g_get_host_name()) == 0;
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data)
{
    if (!offers_file_list(context))
        return FALSE;
    static_cast<DropWatch*>(data)->awaiting_list = true;
    gtk_drag_get_data(widget, context, uri_list_atom(), time);
    return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection,
                           guint, guint time, gpointer data)
{
    auto* watch = static_cast<DropWatch*>(data);
    if (!watch->awaiting_list || gtk_selection_data_get_target(selection) != uri_list_atom())
        return;
    watch->awaiting_list = false;
    // WebKit's handler would take the list for a drop of its own.
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    const base::UniqueC<gchar*, g_strfreev> uris(gtk_selection_data_get_uris(selection));
    gtk_drag_finish(context, uris != nullptr, FALSE, time);
    run_guarded_on_main([&] {
        const std::vector<fs::path> paths = local_paths_of_uris(uris.get());
        plugins::fs_scope::allow_dropped_files(paths);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const fs::path& p : paths)
            list.push_back(p.string());
        events::emit_to(watch->label, window_events::drag_drop, {{"paths", std::move(list)}});
    });
}

} // namespace

std::vector<fs::path> local_paths_of_uris(const char* const* uris)
{
    std::vector<fs::path> paths;
    for (const char* const* uri = uris; uri && *uri; ++uri) {
        gchar* host = nullptr;
        const base::GCharPtr file(g_filename_from_uri(*uri, &host, nullptr));
        const base::GCharPtr owned_host(host);
        if (file && is_this_host(host))
            paths.emplace_back(file.get());
    }
    return paths;
}

void watch_file_drops(WebKitWebView* view, const std::string& label)
{
    auto* watch = new DropWatch{label};
    g_object_set_data_full(G_OBJECT(view), "quolva-drop-watch", watch,
                           [](gpointer p) { delete static_cast<DropWatch*>(p); });
    // Connected before WebKit's class handlers, which run last.
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), watch);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), watch);
}

} // namespace shell
