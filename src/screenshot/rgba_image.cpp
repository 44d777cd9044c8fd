/*
 * Copies a rectangle row by row into a new image without row padding.
 */
#include "screenshot/rgba_image.h"

#include <algorithm>

namespace screenshot {

RgbaImage crop(const RgbaImage& image, std::uint32_t left, std::uint32_t top, std::uint32_t width,
               std::uint32_t height)
{
    RgbaImage cut{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t row = 0; row < height; ++row) {
        // Widened before multiplying so that large images do not overflow 32 bits. With image
        // width 10, left 2 and top 1, row 0 starts at byte (1 * 10 + 2) * 4 = 48.
        auto from = image.pixels.begin() + ((std::size_t(top) + row) * image.width + left) * 4;
        std::copy_n(from, std::size_t(width) * 4, cut.pixels.begin() + std::size_t(row) * width * 4);
    }
    return cut;
}

} // namespace screenshot
