// libayatana-appindicator (or the older libappindicator), loaded at run time
// with dlopen so that the program starts on desktops without it. Only the few
// calls the tray needs, declared here in our own words.
#pragma once

#include <string>

typedef struct _GtkMenu GtkMenu;

namespace shell::app_indicator {

struct Indicator;  // the library's GObject

struct Library {
    Indicator* (*new_with_path)(const char* id, const char* icon_name, int category, const char* icon_theme_path);
    void (*set_status)(Indicator* indicator, int status);
    void (*set_menu)(Indicator* indicator, GtkMenu* menu);
    void (*set_title)(Indicator* indicator, const char* title);
};

constexpr int kCategoryApplicationStatus = 0;
constexpr int kStatusActive = 1;

// The library's calls, or null with `why` saying what was missing.
const Library* load(std::string& why);

} // namespace shell::app_indicator
