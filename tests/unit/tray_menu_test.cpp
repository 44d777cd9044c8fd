/*
 * Checks the rows that the tray menu is built from, without showing a menu. Each test passes a
 * configuration and two flags to menu_entries and compares what comes back, reduced to id, text
 * and accelerator.
 */
#include "tray/tray.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The defaulted comparison lets whole lists be compared at once, so a missing, extra or misplaced
// row fails the test.
struct Shown {
    std::string id;
    std::string text;
    std::optional<std::string> accelerator;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown(const config::Config& config, bool update_found, bool pinned)
{
    std::vector<Shown> out;
    for (const auto& e : tray::menu_entries(config, update_found, pinned))
        out.push_back({e.id, e.text, e.accelerator});
    return out;
}

TEST(TrayMenu, EightEntriesInOrderWithTheStateTheyShow)
{
    config::Config hotkeys;
    hotkeys.ocr_hotkey = "Alt+O";
    hotkeys.display_window_hotkey = "Alt+S";
    // The accelerators of ocr and show come from the configuration, while that of settings is
    // there without being configured. The row with empty id and text takes a place of its own,
    // which puts quit at index 7.
    EXPECT_EQ(shown(hotkeys, false, false), (std::vector<Shown>{
                                                {"check_for_updates", "Check for Updates...", std::nullopt},
                                                {"settings", "Settings", "CmdOrCtrl+,"},
                                                {"ocr", "OCR", "Alt+O"},
                                                {"show", "Show", "Alt+S"},
                                                {"hide", "Hide", std::nullopt},
                                                {"pin", "Pin", std::nullopt},
                                                {"", "", std::nullopt},
                                                {"quit", "Quit", std::nullopt},
                                            }));
    // A default configuration has no hotkeys, so rows 2 and 3 stay in place but lose their
    // accelerators.
    auto announced = shown({}, true, true);
    EXPECT_EQ(announced[0].text, "\xF0\x9F\x92\xA1 New version available!");
    EXPECT_EQ(announced[2].accelerator, std::nullopt);
    EXPECT_EQ(announced[3].accelerator, std::nullopt);
    EXPECT_EQ(announced[5].text, "Unpin");
}

} // namespace
