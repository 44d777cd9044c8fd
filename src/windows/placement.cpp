/*
 * Computes window positions and sizes from plain values, without touching a window. Most
 * placements derive the monitor's edges, choose a start point, pull it back from the far edges and
 * saturate the result through at(). Intermediate sums are 64-bit, or double where logical pixels
 * are involved. Results depend on nothing but the arguments.
 */
#include "windows/placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace windows::placement {
namespace {

using i64 = std::int64_t;

// Sums are formed in 64 bits so that no edge of the virtual desktop overflows,
// then brought back into the signed 32-bit range of a position.
std::int32_t saturate(i64 v)
{
    return static_cast<std::int32_t>(
        std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

shell::Position at(i64 x, i64 y) { return {saturate(x), saturate(y)}; }

struct Edges {
    i64 left, top, right, bottom;
};

Edges edges_of(const shell::Monitor& m)
{
    i64 left = m.position.x;
    i64 top = m.position.y;
    // Right and bottom are one past the last pixel: a monitor at x 1920 that is 1920 wide has
    // right edge 3840, and a window may end exactly there.
    return {left, top, left + m.size.width, top + m.size.height};
}

// Kept left of the far edge: `far - extent` when the window would pass it.
i64 inside_far_edge(i64 start, i64 extent, i64 far) { return start + extent > far ? far - extent : start; }

} // namespace

std::int32_t round_to_i32(double value)
{
    if (std::isnan(value))
        return 0;
    double rounded = std::round(value);
    // Both limits are tested before the cast, because converting a double outside the target range
    // is undefined behaviour.
    if (rounded <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

shell::Position thumb(shell::Position point)
{
    return at(i64(point.x) + 7, i64(point.y) + 7);
}

shell::Position translator_at_pointer(const shell::Monitor& monitor, shell::Position pointer, shell::Size window)
{
    Edges e = edges_of(monitor);
    // With right edge 1920, a pointer at x 1800 and a window 400 wide, 2200 passes the edge and x
    // becomes 1520. A window wider than the monitor ends up starting left of it.
    return at(inside_far_edge(pointer.x, window.width, e.right), inside_far_edge(pointer.y, window.height, e.bottom));
}

shell::Position translator_to_cursor(const shell::Monitor& monitor, shell::Position pointer, shell::Size window)
{
    Edges e = edges_of(monitor);
    // The near edge is applied first and the far edge last, so for a window larger than the
    // monitor the far edge wins.
    i64 x = std::max<i64>(pointer.x, e.left);
    i64 y = std::max<i64>(pointer.y, e.top);
    return at(inside_far_edge(x, window.width, e.right), inside_far_edge(y, window.height, e.bottom));
}

shell::Position inline_lookup(const shell::Monitor& monitor, shell::Position pointer, shell::Size window)
{
    Edges e = edges_of(monitor);
    i64 height = monitor.size.height;
    i64 x = inside_far_edge(pointer.x, window.width, e.right);
    i64 below = i64(pointer.y) + 8;
    // On a monitor 1080 high with top 0 the limit is 900. A popup 300 high with the pointer at y
    // 500 ends at 808 and stays at 508; with the pointer at 700 it would end at 1008, so it moves
    // up to 392. The upward move stops at 180.
    i64 y = below + window.height <= e.top + (5 * height) / 6
                ? below
                : std::max<i64>(i64(pointer.y) - window.height - 8, e.top + height / 6);
    return at(x, y);
}

std::int32_t quick_translator_margin(std::optional<double> scale)
{
    return scale ? round_to_i32(*scale * 96.0) : 96;
}

shell::Position quick_translator(const shell::Monitor& monitor, shell::Size window, std::int32_t margin)
{
    Edges e = edges_of(monitor);
    // Width 1920 and a window of 800 give x 560; bottom 1080, height 200 and margin 96 give y 784.
    // For an oversized window the difference is negative and max returns the left or top edge.
    i64 x = std::max<i64>(e.left + (i64(monitor.size.width) - window.width) / 2, e.left);
    i64 y = std::max<i64>(e.bottom - window.height - margin, e.top);
    return at(x, y);
}

Anchor pointer_anchor(shell::Position pointer, double scale)
{
    // The scale must not be zero, and it must be the one later given to writing_indicator, which
    // multiplies it back.
    return {pointer.x / scale, pointer.y / scale, 1.0, 1.0};
}

shell::Position writing_indicator(const shell::Monitor& monitor, const Anchor& anchor, shell::Size window,
                                  double scale)
{
    double logical_width = window.width / scale;
    double x = anchor.x + anchor.width * 0.5 - logical_width * 0.5;
    double y = anchor.y + anchor.height + 8.0;
    Edges e = edges_of(monitor);
    // std::clamp requires its lower bound not to exceed the upper. For a window larger than the
    // monitor, max makes them equal and pins the window to the left or top edge.
    i64 right = std::max<i64>(e.left, e.right - window.width);
    i64 bottom = std::max<i64>(e.top, e.bottom - window.height);
    // At scale 2 a pointer at (1000, 500) is the anchor (500, 250). A window 200 physical pixels
    // wide is 100 logical, so x is 450.5 and y is 259, which gives (901, 518) before clamping.
    return at(std::clamp<i64>(round_to_i32(x * scale), e.left, right),
              std::clamp<i64>(round_to_i32(y * scale), e.top, bottom));
}

shell::Size fit_work_area(shell::Size logical, const shell::Monitor& monitor, std::uint32_t frame)
{
    const double scale = monitor.scale_factor > 0 && std::isfinite(monitor.scale_factor) ? monitor.scale_factor : 1.0;
    const auto room = [scale](std::uint32_t physical, std::uint32_t reserved) {
        // Rounded down so the window never exceeds the area: 1050 physical pixels at scale 1.5 are
        // 700 logical, and a frame of 30 leaves 670. A result below zero becomes 0, as a negative
        // double cannot be converted to unsigned.
        const double logical_room = std::floor(physical / scale) - reserved;
        return logical_room > 0 ? static_cast<std::uint32_t>(logical_room) : 0u;
    };
    // A monitor that reports no work area offers its whole size.
    const shell::Size area = monitor.work_area_size.width > 0 && monitor.work_area_size.height > 0
                                 ? monitor.work_area_size
                                 : monitor.size;
    return {std::min(logical.width, room(area.width, 0)), std::min(logical.height, room(area.height, frame))};
}

} // namespace windows::placement
