// The native building blocks of screen text recognition: screenshot() saves
// the monitor whose logical origin is the given point (else the first one) as
// "fullscreen.png" in the folder "ocr_images" of the cache directory, and
// cut_image() cuts a rectangle of that file into "cut.png" beside it. The
// pages read both files at these fixed places; failures are lines on standard
// error and nothing else. The folder and files are private to the user.
#pragma once

#include "base/result.h"
#include "screenshot/monitors.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace screenshot {

// <cache directory>/ocr_images
std::filesystem::path ocr_images_dir();

// The first monitor whose logical origin is exactly (x, y), or null.
const MonitorRecord* monitor_at_origin(const std::vector<MonitorRecord>& monitors, std::int32_t x, std::int32_t y);

struct CutRect {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const CutRect&) const = default;
};

// The cut clamped to an image of `image_width` x `image_height`, or the
// message saying why nothing can be cut.
base::Result<CutRect> clamp_cut(CutRect wanted, std::uint32_t image_width, std::uint32_t image_height);

void screenshot(std::int32_t x, std::int32_t y);

void cut_image(CutRect wanted);

} // namespace screenshot
