// Reading one monitor of the X screen as an 8-bit RGBA image at its full pixel
// size, over a connection of its own.
#pragma once

#include "screenshot/monitors.h"
#include "screenshot/rgba_image.h"
#include "shell/result.h"

namespace screenshot {

shell::Result<RgbaImage> capture_monitor(const MonitorRecord& monitor);

} // namespace screenshot
