// Window placements as pure functions: the worked numbers of a 1920 x 1080
// monitor, a second monitor right of it at scale 2, monitors left of the
// origin, and windows larger than their monitor.
#include "windows/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using shell::Monitor;
using shell::Position;
using shell::Size;
namespace placement = windows::placement;

// Ends of the 32-bit range, where a saturating result has to stop instead of wrapping around.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The work area starts out equal to the whole monitor; a test that needs a panel changes
// work_area_size on its own copy.
Monitor monitor(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height, double scale = 1.0)
{
    Monitor m;
    m.position = {x, y};
    m.size = {width, height};
    m.work_area_position = m.position;
    m.work_area_size = m.size;
    m.scale_factor = scale;
    return m;
}

// A full HD monitor at the origin and, right of it, a 2560 x 1440 monitor at scale 2.
const Monitor kMain = monitor(0, 0, 1920, 1080);
// Covers x 1920 to 4480 and y 0 to 1440 in physical pixels: the scale is stored but not applied to
// position or size.
const Monitor kRightHiDpi = monitor(1920, 0, 2560, 1440, 2.0);
const Monitor kLeftOfOrigin = monitor(-1920, 0, 1920, 1080);

void expect_at(Position got, Position want)
{
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
}

struct PointerCase {
    std::string name;
    Monitor monitor;
    Position pointer;
    Size window;
    Position want;
};

// Only overflow to the right or bottom moves the window. From x 1910 a width of 620 would end at
// 2530, past 1920, so x becomes 1920 - 620 = 1300; the monitor left of the origin ends at x 0,
// which gives -620. Nothing pulls a window back to the left or top edge, so 2000 pixels on a 1920
// monitor start at -80.
TEST(TranslatorAtPointer, KeepsTheWindowInsideTheRightAndBottomEdgesOnly)
{
    const std::vector<PointerCase> cases = {
        {"10 px from the right edge", kMain, {1910, 100}, {620, 700}, {1300, 100}},
        {"room to the right", kMain, {500, 100}, {620, 700}, {500, 100}},
        {"exactly touching the right edge", kMain, {1300, 380}, {620, 700}, {1300, 380}},
        {"too low", kMain, {500, 500}, {620, 700}, {500, 380}},
        {"pointer left of and above the monitor is kept", kRightHiDpi, {1800, -40}, {1240, 1400}, {1800, -40}},
        {"second monitor at scale 2, bottom right", kRightHiDpi, {4400, 1400}, {1240, 1400}, {3240, 40}},
        {"wider than its monitor", kMain, {10, 10}, {2000, 700}, {-80, 10}},
        {"monitor left of the origin", kLeftOfOrigin, {-100, 100}, {620, 700}, {-620, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_at(placement::translator_at_pointer(c.monitor, c.pointer, c.window), c.want);
    }
}

// The left and top edges apply first, then the right and bottom ones. The order shows in the
// window that is too wide: x 10 passes the left check, then 1920 - 2000 = -80 stands; with the
// left check last it would be 0.
TEST(TranslatorToCursor, AlsoMovesAPointerLeftOfOrAboveTheMonitorToItsEdge)
{
    const std::vector<PointerCase> cases = {
        {"10 px from the right edge", kMain, {1910, 100}, {620, 700}, {1300, 100}},
        {"room to the right", kMain, {500, 100}, {620, 700}, {500, 100}},
        {"pointer left of and above the monitor", kRightHiDpi, {1800, -40}, {1240, 1400}, {1920, 0}},
        {"second monitor at scale 2, bottom right", kRightHiDpi, {4400, 1400}, {1240, 1400}, {3240, 40}},
        {"wider than its monitor", kMain, {10, 10}, {2000, 700}, {-80, 10}},
        {"monitor left of the origin", kLeftOfOrigin, {-2000, 100}, {620, 700}, {-1920, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_at(placement::translator_to_cursor(c.monitor, c.pointer, c.window), c.want);
    }
}

// The gap to the pointer is 8 physical pixels, also at scale 2. Five sixths of 1080 is 900: from y
// 832 the bottom is 832 + 8 + 60 = 900 and stays, from 880 it is 948, so the window goes above, to
// 880 - 8 - 60 = 812. Going above stops at one sixth of the height, 180, which replaces 895 - 8 -
// 800 = 87.
TEST(InlineLookup, OpensBelowThePointerUnlessItWouldLeaveTheUpperFiveSixths)
{
    const std::vector<PointerCase> cases = {
        {"room below", kMain, {100, 100}, {240, 60}, {100, 108}},
        {"near the right edge", kMain, {1900, 100}, {240, 60}, {1680, 108}},
        {"bottom passes five sixths: above the pointer", kMain, {100, 880}, {240, 60}, {100, 812}},
        {"bottom exactly at five sixths", kMain, {100, 832}, {240, 60}, {100, 840}},
        {"above the pointer but not above one sixth", kMain, {100, 895}, {240, 800}, {100, 180}},
        {"unreadable size counts as 0 x 0", kMain, {100, 880}, {0, 0}, {100, 888}},
        {"second monitor at scale 2", kRightHiDpi, {4400, 1300}, {480, 120}, {4000, 1172}},
        {"no clamp at the left edge", kLeftOfOrigin, {-1990, 100}, {240, 60}, {-1990, 108}},
        {"monitor left of the origin, right edge", kLeftOfOrigin, {-100, 100}, {240, 60}, {-240, 108}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_at(placement::inline_lookup(c.monitor, c.pointer, c.window), c.want);
    }
}

// The margin is 96 times the scale, so 1.25 gives 120. An absent scale counts as 1, while NaN
// gives 0 and 1e12 stops at the top of the range.
TEST(QuickTranslator, MarginIsOneLogicalInchAtTheWindowScale)
{
    const std::vector<std::pair<std::optional<double>, std::int32_t>> cases = {
        {1.0, 96}, {1.25, 120}, {1.5, 144}, {2.0, 192}, {std::nullopt, 96}, {std::nan(""), 0}, {1e12, kMax},
    };
    for (const auto& [scale, margin] : cases) {
        SCOPED_TRACE(scale ? std::to_string(*scale) : "unreadable");
        EXPECT_EQ(placement::quick_translator_margin(scale), margin);
    }
}

// x is the left edge plus half the spare width, y the bottom edge minus height and margin: 1920 +
// (2560 - 1120) / 2 = 2640 and 1440 - 640 - 192 = 608. A height of 1500 would give -252 and is
// raised to the monitor's top, 0.
TEST(QuickTranslator, SitsAtTheBottomCentreNeverLeftOfOrAboveItsMonitor)
{
    struct Case {
        std::string name;
        Monitor monitor;
        Size window;
        std::int32_t margin;
        Position want;
    };
    const std::vector<Case> cases = {
        {"scale 1", kMain, {560, 320}, 96, {680, 664}},
        {"scale 1.5 margin", kMain, {560, 320}, 144, {680, 616}},
        {"second monitor at scale 2", kRightHiDpi, {1120, 640}, 192, {2640, 608}},
        {"wider than its monitor", kMain, {2000, 320}, 96, {0, 664}},
        {"taller than its monitor", kRightHiDpi, {1120, 1500}, 192, {2640, 0}},
        {"odd width difference halves toward zero", kMain, {561, 320}, 96, {679, 664}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_at(placement::quick_translator(c.monitor, c.window, c.margin), c.want);
    }
}

TEST(WritingIndicator, ThePointerBecomesALogicalAnchorOfOnePixel)
{
    // Odd coordinates show that dividing by the scale keeps the half pixel.
    auto a = placement::pointer_anchor({1001, 601}, 2.0);
    EXPECT_DOUBLE_EQ(a.x, 500.5);
    EXPECT_DOUBLE_EQ(a.y, 300.5);
    EXPECT_DOUBLE_EQ(a.width, 1.0);
    EXPECT_DOUBLE_EQ(a.height, 1.0);
    auto same = placement::pointer_anchor({500, 300}, 1.0);
    EXPECT_DOUBLE_EQ(same.x, 500.0);
    EXPECT_DOUBLE_EQ(same.y, 300.0);
}

// Anchor and gap are logical and are scaled before the physical window size comes off: at scale 2,
// x = 500.5 * 2 - 220 = 781 and y = (300 + 1 + 8) * 2 = 618. The left and top edges have the last
// word, unlike in translator_to_cursor, so a 2000-pixel window starts at 0 and not at -80.
TEST(WritingIndicator, CentresEightLogicalPixelsBelowTheAnchorInsideTheMonitor)
{
    struct Case {
        std::string name;
        Monitor monitor;
        placement::Anchor anchor;
        Size window;
        double scale;
        Position want;
    };
    const std::vector<Case> cases = {
        {"pointer at (500, 300), scale 1", kMain, {500, 300, 1, 1}, {220, 44}, 1.0, {391, 309}},
        // The pointer (1000, 600) physical at scale 2 is the logical anchor (500, 300): the
        // indicator lands under the pointer, not at twice its coordinates.
        {"pointer at (1000, 600), scale 2", kMain, {500, 300, 1, 1}, {440, 88}, 2.0, {781, 618}},
        {"a text anchor", kMain, {100, 200, 300, 20}, {220, 44}, 1.0, {140, 228}},
        {"near the right edge", kMain, {1900, 300, 1, 1}, {220, 44}, 1.0, {1700, 309}},
        {"near the bottom edge", kMain, {500, 1070, 1, 1}, {220, 44}, 1.0, {391, 1036}},
        {"left of and above its monitor", kRightHiDpi, {900, -30, 1, 1}, {440, 88}, 2.0, {1920, 0}},
        {"second monitor at scale 2", kRightHiDpi, {1500, 400, 1, 1}, {440, 88}, 2.0, {2781, 818}},
        {"wider than its monitor", kMain, {500, 300, 1, 1}, {2000, 44}, 1.0, {0, 309}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_at(placement::writing_indicator(c.monitor, c.anchor, c.window, c.scale), c.want);
    }
}

// 390.5 is the x of the first indicator case before rounding, 500.5 - 110. Adding a half and
// rounding down would turn -390.5 into -390, so the negative row tells the two methods apart.
TEST(Rounding, HalvesGoAwayFromZeroAndTheRangeSaturates)
{
    const std::vector<std::pair<double, std::int32_t>> cases = {
        {390.5, 391}, {-390.5, -391}, {2.4999, 2}, {std::nan(""), 0}, {1e10, kMax}, {-1e10, kMin},
    };
    for (const auto& [value, want] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(placement::round_to_i32(value), want);
    }
}

TEST(Thumb, SitsSevenPixelsFromThePointSaturating)
{
    expect_at(placement::thumb({0, 0}), {7, 7});
    expect_at(placement::thumb({-20, 100}), {-13, 107});
    // Plain addition would overflow at kMax + 7, so x stays put, while y still has room to move.
    expect_at(placement::thumb({kMax, kMin}), {kMax, kMin + 7});
}

TEST(FitWorkArea, CutsTheSizeToTheWorkAreaBelowTheTitleBar)
{
    Monitor small = monitor(0, 0, 1024, 768);
    Monitor panel = small;
    panel.work_area_size = {1024, 740};
    Monitor no_area = kMain;
    // An empty work area counts as unknown, and the monitor's own size takes its place: 1080 - 48
    // = 1032.
    no_area.work_area_size = {0, 0};
    struct Case {
        const char* name;
        Monitor monitor;
        Size size;
        Size want;
    };
    const std::vector<Case> cases = {
        {"fits as it is", kMain, {660, 800}, {660, 800}},
        {"taller than a 768-pixel screen", small, {660, 800}, {660, 720}},
        {"a floor that fits stays", small, {660, 600}, {660, 600}},
        {"a panel takes its part of the screen", panel, {660, 800}, {660, 692}},
        {"scale 2 halves the room", kRightHiDpi, {1400, 800}, {1280, 672}},
        {"no work area: the whole monitor", no_area, {2000, 1200}, {1920, 1032}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size and the 48 taken off the height are logical, the monitor is physical: at scale
        // 2 the room is 1440 / 2 - 48 = 672. A size that fits comes back as it is.
        const Size got = placement::fit_work_area(c.size, c.monitor, 48);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}

} // namespace
