// An 8-bit RGBA image, rows from the top, and the copy of a rectangle of it.
#pragma once

#include <cstdint>
#include <vector>

namespace screenshot {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// The rectangle at (left, top); it must lie inside the image.
RgbaImage crop(const RgbaImage& image, std::uint32_t left, std::uint32_t top, std::uint32_t width,
               std::uint32_t height);

} // namespace screenshot
