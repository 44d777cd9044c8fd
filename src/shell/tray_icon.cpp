#include "shell/tray_icon.h"

#include "base/gobject_ptr.h"
#include "shell/accelerator.h"
#include "shell/app_context.h"
#include "shell/app_indicator.h"
#include "shell/detail/app_context_data.h"
#include "shell/gui_queue.h"
#include "shell/panic.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

namespace shell::tray {
namespace {

namespace fs = std::filesystem;

struct Icon {
    app_indicator::Indicator* indicator = nullptr;  // null without the library, and until shown
    base::GObjectPtr<GtkWidget> menu;               // the current menu
    base::GObjectPtr<GtkAccelGroup> accelerators;   // of the current menu; outlives its items
    MenuHandler handler;
};

// GUI thread only.
std::map<std::string, Icon> icons;

struct EntryRef {
    std::string icon_id;
    std::string entry_id;
};

constexpr const char* kIconName = "tray-icon";

// The icon image as a file the tray host can load: in the private runtime folder.
std::string write_icon_image()
{
    const fs::path dir = fs::path(g_get_user_runtime_dir()) / app_context().identifier;
    g_mkdir_with_parents(dir.c_str(), 0700);
    const auto image = detail::tray_icon();
    const auto pixbuf = base::GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(image.rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8,
                                 image.width, image.height, image.width * 4, nullptr, nullptr));
    GError* error = nullptr;
    const fs::path file = dir / (std::string(kIconName) + ".png");
    if (!gdk_pixbuf_save(pixbuf.get(), file.c_str(), "png", &error, nullptr)) {
        const base::GErrorPtr failure(error);
        std::fprintf(stderr, "the tray icon image could not be written: %s\n", failure ? failure->message : "");
    }
    return dir.string();
}

void on_activate(GtkMenuItem*, gpointer data)
{
    const EntryRef entry = *static_cast<EntryRef*>(data);
    // After the menu's signal has returned: the handler may replace this very menu.
    gui::post([entry] {
        auto it = icons.find(entry.icon_id);
        if (it != icons.end() && it->second.handler)
            it->second.handler(entry.entry_id);
    });
}

base::GObjectPtr<GtkWidget> build_menu(const std::string& icon_id, const std::vector<MenuEntry>& entries,
                                       GtkAccelGroup* accelerators)
{
    auto menu = base::GObjectPtr<GtkWidget>::sink(gtk_menu_new());
    for (const auto& entry : entries) {
        if (entry.id.empty()) {
            gtk_menu_shell_append(GTK_MENU_SHELL(menu.get()), gtk_separator_menu_item_new());
            continue;
        }
        GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
        if (entry.accelerator) {
            if (auto parsed = parse_accelerator(*entry.accelerator))
                gtk_widget_add_accelerator(item, "activate", accelerators, parsed->key,
                                           static_cast<GdkModifierType>(parsed->modifiers), GTK_ACCEL_VISIBLE);
        }
        g_signal_connect_data(item, "activate", G_CALLBACK(on_activate), new EntryRef{icon_id, entry.id},
                              [](gpointer data, GClosure*) { delete static_cast<EntryRef*>(data); },
                              GConnectFlags(0));
        gtk_menu_shell_append(GTK_MENU_SHELL(menu.get()), item);
    }
    gtk_widget_show_all(menu.get());
    return menu;
}

// Puts every icon that is not yet shown on the tray, with its current menu.
void publish_icons()
{
    std::string why;
    const auto* library = app_indicator::load(why);
    if (library == nullptr) {
        std::fprintf(stderr, "no tray icon: %s\n", why.c_str());
        return;
    }
    for (auto& [id, icon] : icons) {
        if (icon.indicator)
            continue;
        icon.indicator = library->new_with_path(app_context().identifier.c_str(), kIconName,
                                                app_indicator::kCategoryApplicationStatus,
                                                write_icon_image().c_str());
        library->set_title(icon.indicator, app_context().product_name.c_str());
        library->set_status(icon.indicator, app_indicator::kStatusActive);
        if (icon.menu)
            library->set_menu(icon.indicator, GTK_MENU(icon.menu.get()));
    }
}

// The icon is optional: what goes wrong in showing it is reported and the
// program runs on.
gboolean on_idle_publish(gpointer)
{
    run_guarded(publish_icons);
    return G_SOURCE_REMOVE;
}

} // namespace

void create_configured_icon()
{
    const auto config = nlohmann::json::parse(detail::builtin_config_text());
    if (!config.contains("trayIcon"))
        return;
    const std::string id = config["trayIcon"].at("id");
    icons[id] = Icon{};
    // Loading the indicator library and announcing the icon on the session bus
    // block for a while; they wait until the main loop is idle, so the first
    // window's page is already on its way. Until then the icon keeps its menu.
    g_idle_add_full(G_PRIORITY_LOW, on_idle_publish, nullptr, nullptr);
}

bool icon_exists(const std::string& icon_id)
{
    bool found = false;
    gui::run_sync([&] { found = icons.contains(icon_id); });
    return found;
}

base::Result<void> set_menu(const std::string& icon_id, const std::vector<MenuEntry>& entries)
{
    base::Result<void> done;
    gui::run_sync([&] {
        auto it = icons.find(icon_id);
        if (it == icons.end()) {
            done = base::make_error("no tray icon with the id " + icon_id);
            return;
        }
        auto accelerators = base::GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
        auto menu = build_menu(icon_id, entries, accelerators.get());
        std::string why;
        if (it->second.indicator)
            app_indicator::load(why)->set_menu(it->second.indicator, GTK_MENU(menu.get()));
        // The old menu goes before its accelerators, which outlive its items.
        if (auto old = std::exchange(it->second.menu, std::move(menu)))
            gtk_widget_destroy(old.get());
        it->second.accelerators = std::move(accelerators);
    });
    return done;
}

void set_menu_handler(const std::string& icon_id, MenuHandler handler)
{
    gui::run_sync([&] { icons[icon_id].handler = std::move(handler); });
}

} // namespace shell::tray
