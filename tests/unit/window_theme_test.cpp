// The desktop's theme as pages see it: read from GTK's settings, and every
// change of them announced once to the windows as "window:theme-changed".
#include "gui_test_home.h"
#include "shell/event_bus.h"
#include "shell/window.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class WindowTheme : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        unsetenv("GTK_THEME");
        ASSERT_TRUE(start_gui_test("window-theme")) << "no display";
        shell::WindowBuilder builder;
        builder.label = "theme_probe";
        builder.page = "/pages/dummy.html";
        builder.visible = false;
        auto built = shell::build_window(builder);
        ASSERT_TRUE(built) << built.error();
        window_ = *built;
        shell::events::listen(shell::window_events::theme_changed, [](const std::string& payload) {
            std::lock_guard lock(mutex_);
            heard_.push_back(payload);
        });
    }

    void SetUp() override { set_settings(FALSE, "Adwaita"); }

    static void set_settings(gboolean prefer_dark, const char* theme)
    {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", prefer_dark, "gtk-theme-name",
                     theme, nullptr);
        pump(50ms);
        std::lock_guard lock(mutex_);
        heard_.clear();
    }

    static void pump(std::chrono::milliseconds how_long)
    {
        auto until = std::chrono::steady_clock::now() + how_long;
        while (std::chrono::steady_clock::now() < until)
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(1ms);
    }

    static std::vector<std::string> heard_after(std::chrono::milliseconds how_long)
    {
        pump(how_long);
        std::lock_guard lock(mutex_);
        return heard_;
    }

    static inline std::shared_ptr<shell::Window> window_;
    static inline std::mutex mutex_;
    static inline std::vector<std::string> heard_;
};

TEST_F(WindowTheme, PreferringDarkThemesIsDarkAndAnnouncedOnce)
{
    EXPECT_EQ(shell::desktop_theme(), shell::Theme::Light);
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
    EXPECT_EQ(shell::desktop_theme(), shell::Theme::Dark);
    EXPECT_EQ(heard_after(200ms), std::vector<std::string>{"\"dark\""});

    // A dark theme on top of the preference changes nothing the pages see.
    g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita-dark", nullptr);
    EXPECT_EQ(heard_after(200ms), std::vector<std::string>{"\"dark\""});
}

TEST_F(WindowTheme, ADarkThemeVariantIsDarkAndGoingBackIsLight)
{
    g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita-dark", nullptr);
    EXPECT_EQ(shell::desktop_theme(), shell::Theme::Dark);
    g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita", nullptr);
    EXPECT_EQ(shell::desktop_theme(), shell::Theme::Light);
    EXPECT_EQ(heard_after(200ms), (std::vector<std::string>{"\"dark\"", "\"light\""}));
}

} // namespace
