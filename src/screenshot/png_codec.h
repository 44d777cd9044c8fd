// PNG files of 8-bit RGBA images through libpng's simplified interface:
// encoding at the encoder's fast or default setting, and decoding a PNG of any
// pixel layout into 8-bit RGBA.
#pragma once

#include "base/result.h"
#include "screenshot/rgba_image.h"

#include <string>
#include <string_view>

namespace screenshot {

enum class PngSpeed { fast, standard };

// The bytes of the PNG file.
base::Result<std::string> encode_png(const RgbaImage& image, PngSpeed speed);

base::Result<RgbaImage> decode_png(std::string_view file);

} // namespace screenshot
