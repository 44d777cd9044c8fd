// The autostart plug-in: the login entry it writes, and enabling, asking and
// disabling from a page.
#include "page_call.h"
#include "shell/app_context.h"
#include "shell/plugins/autostart_plugin.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

TEST(AutostartEntry, StartsTheExecutableWithItsArgumentsQuotedOnlyWhereNeeded)
{
    struct Case {
        std::string executable;
        std::string exec_line;
    } cases[] = {
        {"/usr/bin/quolva-translator", "Exec=/usr/bin/quolva-translator --silently\n"},
        {"/opt/My Apps/quolva", "Exec=\"/opt/My Apps/quolva\" --silently\n"},
        {"/opt/a$b\"c", "Exec=\"/opt/a\\\\$b\\\\\"c\" --silently\n"},
        {"/opt/100%/q", "Exec=/opt/100%%/q --silently\n"},
    };
    for (const auto& c : cases) {
        const std::string entry = shell::plugins::autostart_entry("Quolva Translator", c.executable, {"--silently"});
        EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n")) << entry;
        EXPECT_NE(entry.find("\nName=Quolva Translator\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\n" + c.exec_line), std::string::npos) << entry;
    }
}

TEST(AutostartPlugin, EnableWritesTheEntryAndDisableRemovesIt)
{
    const fs::path root = fs::path(testing::TempDir()) / ("autostart-" + std::to_string(getpid()));
    fs::remove_all(root);
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    shell::build_app_context();
    shell::plugins::register_autostart_plugin({"--silently"});
    const fs::path entry = root / "autostart" / (shell::app_context().identifier + ".desktop");
    EXPECT_EQ(shell::plugins::autostart_entry_path(), entry);

    EXPECT_EQ(call_from_page("plugin:autostart|is_enabled", json::object()), (json{{"ok", false}}));
    EXPECT_EQ(call_from_page("plugin:autostart|enable", json::object()), (json{{"ok", nullptr}}));
    char self[PATH_MAX] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::stringstream text;
    text << std::ifstream(entry).rdbuf();
    EXPECT_NE(text.str().find("\nExec=" + std::string(self) + " --silently\n"), std::string::npos) << text.str();
    EXPECT_EQ(call_from_page("plugin:autostart|is_enabled", json::object()), (json{{"ok", true}}));

    EXPECT_EQ(call_from_page("plugin:autostart|disable", json::object()), (json{{"ok", nullptr}}));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(call_from_page("plugin:autostart|is_enabled", json::object()), (json{{"ok", false}}));
    EXPECT_EQ(call_from_page("plugin:autostart|disable", json::object()), (json{{"ok", nullptr}}));
    fs::remove_all(root);
}

} // namespace
