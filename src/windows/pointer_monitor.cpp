/*
 * Pairs the mouse pointer with a monitor for the placement code. The desktop is queried through a
 * window labelled "dummy", which is built on first need and found again later. Failed queries are
 * logged and treated as missing answers, and locate_pointer then picks the best of what is left
 * without any window calls of its own. When nothing is left, the caller gets a panic instead of a
 * result.
 */
#include "windows/pointer_monitor.h"

#include "shell/panic.h"
#include "windows/window_table.h"

#include <cstdio>

namespace windows {
namespace {

// Widened before adding, since a negative int32 plus a uint32 would wrap: a monitor at -1920 that
// is 1920 wide must end at 0.
std::int64_t far_edge(std::int32_t start, std::uint32_t extent) { return std::int64_t(start) + extent; }

shell::Position centre_of(const shell::Monitor& m)
{
    // The monitor at -1920 with width 1920 has its centre at x -960.
    return {static_cast<std::int32_t>(far_edge(m.position.x, m.size.width / 2)),
            static_cast<std::int32_t>(far_edge(m.position.y, m.size.height / 2))};
}

// The optional result of a monitor query; a failed query counts as none.
std::optional<shell::Monitor> monitor_or_none(base::Result<std::optional<shell::Monitor>> answer)
{
    if (!answer) {
        std::fprintf(stderr, "Error getting monitor: %s\n", answer.error().c_str());
        return std::nullopt;
    }
    return *answer;
}

std::shared_ptr<shell::Window> dummy_window()
{
    if (auto dummy = shell::find_window("dummy"))
        return dummy;
    auto built = shell::build_window(window_builder("dummy"));
    if (!built)
        handle_webview_build_failure(built.error());
    return *built;
}

} // namespace

std::optional<shell::Monitor> monitor_containing(const std::vector<shell::Monitor>& monitors, shell::Position p)
{
    for (const auto& m : monitors) {
        // Far edges count as inside, so neighbouring monitors share their border. With monitors at
        // 0 and 1920, both 1920 wide, a pointer at x 1920 belongs to whichever is listed first.
        if (m.position.x <= p.x && p.x <= far_edge(m.position.x, m.size.width) && m.position.y <= p.y &&
            p.y <= far_edge(m.position.y, m.size.height))
            return m;
    }
    return std::nullopt;
}

std::optional<PointerOnMonitor> locate_pointer(std::optional<shell::Position> pointer,
                                               const std::vector<shell::Monitor>& monitors,
                                               const std::optional<shell::Monitor>& current,
                                               const std::optional<shell::Monitor>& primary)
{
    std::optional<shell::Monitor> first;
    if (!monitors.empty())
        first = monitors.front();
    if (!pointer) {
        // Without a pointer the current monitor is not considered; the primary or else the first
        // listed one is used, and its centre stands in for the pointer.
        auto fallback = primary ? primary : first;
        if (!fallback)
            return std::nullopt;
        return PointerOnMonitor{*fallback, centre_of(*fallback)};
    }
    // Tried in order of preference. The pointer is passed on unchanged even if it lies outside the
    // chosen monitor, so placement code must cope with that.
    for (const auto& candidate : {monitor_containing(monitors, *pointer), current, primary, first})
        if (candidate)
            return PointerOnMonitor{*candidate, *pointer};
    return std::nullopt;
}

PointerOnMonitor pointer_on_monitor()
{
    auto dummy = dummy_window();
    std::optional<shell::Position> pointer;
    if (auto read = shell::cursor_position())
        pointer = *read;
    else
        std::fprintf(stderr, "Error getting mouse position: %s\n", read.error().c_str());
    // Stays empty when the listing fails, which still leaves the current and primary monitors as
    // candidates.
    std::vector<shell::Monitor> monitors;
    if (auto listed = dummy->available_monitors())
        monitors = std::move(*listed);
    else
        std::fprintf(stderr, "Error get available monitors: %s\n", listed.error().c_str());
    auto located = locate_pointer(pointer, monitors, monitor_or_none(dummy->current_monitor()),
                                  monitor_or_none(dummy->primary_monitor()));
    // Reached when no monitor is listed, there is no primary one, and either the pointer or the
    // current monitor is unknown as well.
    if (!located)
        shell::panic("No current monitor found");
    return *located;
}

shell::Monitor get_current_monitor() { return pointer_on_monitor().monitor; }

} // namespace windows
