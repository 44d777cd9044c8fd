// Reading one monitor of the X screen as an 8-bit RGBA image at its full pixel
// size, over a connection of its own.
#pragma once

#include "base/result.h"
#include "screenshot/monitors.h"
#include "screenshot/rgba_image.h"

namespace screenshot {

base::Result<RgbaImage> capture_monitor(const MonitorRecord& monitor);

} // namespace screenshot
