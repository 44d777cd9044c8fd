// The desktop's monitors as the screen capture lists them: the X server's
// active RandR monitors in the server's order, each with its origin and size
// in logical pixels (screen pixels divided by the desktop scale factor, cut
// toward zero) and the screen-pixel rectangle that a capture reads.
#pragma once

#include "base/result.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace screenshot {

struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const PixelRect&) const = default;
};

struct MonitorRecord {
    PixelRect logical;  // what the pages see and name monitors by
    PixelRect pixels;   // the same monitor in screen pixels
    float scale_factor = 1.0F;

    bool operator==(const MonitorRecord&) const = default;
};

// Xft.dpi / 96 from the text of the X resources (RESOURCE_MANAGER); 1 when
// the resource is missing or not a positive number.
double desktop_scale(std::string_view resources);

// The monitor of a screen-pixel rectangle at that scale.
MonitorRecord monitor_at_scale(PixelRect pixels, double scale);

// The active monitors of the display named by DISPLAY.
base::Result<std::vector<MonitorRecord>> list_monitors();

} // namespace screenshot
