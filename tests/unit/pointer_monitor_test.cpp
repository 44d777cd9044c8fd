// The monitor under the pointer and its fallbacks, from monitor lists as the
// shell answers them: borders belong to the monitor listed first, a pointer
// outside every monitor falls back to the current, primary, first monitor, and
// an unreadable pointer goes to the centre of the primary (else first) monitor.
#include "windows/pointer_monitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::Monitor;
using shell::Position;

// The tests tell monitors apart by name alone, so each one needs its own.
Monitor monitor(const char* name, std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height)
{
    Monitor m;
    m.name = name;
    m.position = {x, y};
    m.size = {width, height};
    return m;
}

const Monitor kLeft = monitor("left", 0, 0, 1920, 1080);
const Monitor kRight = monitor("right", 1920, 0, 2560, 1440);
// Both monitors contain x = 1920, so the order of this list decides which one gets the shared
// border.
const std::vector<Monitor> kSideBySide = {kLeft, kRight};

// Right and bottom edges count as inside, so (1920, 1080) still belongs to a 1920 x 1080 monitor
// at the origin. The pointer has to come back unchanged.
TEST(PointerMonitor, FindsTheFirstMonitorContainingThePointerBordersIncluded)
{
    struct Case {
        std::string name;
        Position pointer;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"inside the left monitor", {100, 100}, "left"},
        {"shared border belongs to the one listed first", {1920, 500}, "left"},
        {"just past the border", {1921, 500}, "right"},
        {"bottom right corner is inclusive", {1920, 1080}, "left"},
        {"below the left monitor but inside the right", {2000, 1300}, "right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = windows::locate_pointer(c.pointer, kSideBySide, std::nullopt, std::nullopt);
        // Ends the test on an empty result, because the next lines dereference it.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->monitor.name, c.want);
        EXPECT_EQ(found->pointer.x, c.pointer.x);
        EXPECT_EQ(found->pointer.y, c.pointer.y);
    }
}

// A readable pointer is kept even at (9000, 9000), where no monitor lies; only the monitor is
// substituted. An unreadable one is replaced by a centre, 1920 + 2560 / 2 = 3200 and 1440 / 2 =
// 720 for the right monitor. The current monitor then has no say: the last row passes kRight as
// current and still gets the left one.
TEST(PointerMonitor, FallsBackInOrderAndAnUnreadablePointerGoesToTheCentre)
{
    struct Case {
        std::string name;
        std::optional<Position> pointer;
        std::vector<Monitor> monitors;
        std::optional<Monitor> current;
        std::optional<Monitor> primary;
        std::string want;
        Position want_pointer;
    };
    const Position outside{9000, 9000};
    const std::vector<Case> cases = {
        {"outside every monitor: the current one", outside, kSideBySide, kRight, kLeft, "right", outside},
        {"no current: the primary", outside, kSideBySide, std::nullopt, kRight, "right", outside},
        {"neither: the first", outside, kSideBySide, std::nullopt, std::nullopt, "left", outside},
        {"monitor list unreadable: the current", Position{10, 10}, {}, kRight, std::nullopt, "right", {10, 10}},
        {"unreadable pointer: the primary's centre", std::nullopt, kSideBySide, kLeft, kRight, "right", {3200, 720}},
        {"unreadable pointer, no primary: the first's centre", std::nullopt, kSideBySide, kRight, std::nullopt,
         "left", {960, 540}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = windows::locate_pointer(c.pointer, c.monitors, c.current, c.primary);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->monitor.name, c.want);
        EXPECT_EQ(found->pointer.x, c.want_pointer.x);
        EXPECT_EQ(found->pointer.y, c.want_pointer.y);
    }
}

TEST(PointerMonitor, NoMonitorAtAllFindsNothing)
{
    EXPECT_FALSE(windows::locate_pointer(Position{1, 1}, {}, std::nullopt, std::nullopt));
    // A current monitor alone does not help an unreadable pointer, whose fallbacks are the primary
    // monitor and the list.
    EXPECT_FALSE(windows::locate_pointer(std::nullopt, {}, kLeft, std::nullopt));
}

} // namespace
