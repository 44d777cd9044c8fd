/*
 * Converts between RGBA pixels and PNG bytes, wholly in memory. Each call keeps libpng's control
 * structure in a local PngImage, so error returns release it as well.
 */
#include "screenshot/png_codec.h"

#include <png.h>

namespace screenshot {
namespace {

// Frees libpng's state of the image whichever way the call ends.
struct PngImage {
    png_image image{};

    PngImage()
    {
        // libpng rejects a structure without this version; the other fields have to start as zero.
        image.version = PNG_IMAGE_VERSION;
    }
    // A copy would hold the same internal pointer and free it twice.
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(&image); }

    std::string message() const { return image.message[0] ? image.message : "libpng failed"; }
};

} // namespace

base::Result<std::string> encode_png(const RgbaImage& image, PngSpeed speed)
{
    PngImage png;
    png.image.width = image.width;
    png.image.height = image.height;
    png.image.format = PNG_FORMAT_RGBA;
    png.image.flags = speed == PngSpeed::fast ? PNG_IMAGE_FLAG_FAST : 0;
    // The bound holds the image stored without compression, so one pass is enough.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.image);
    // The size goes in as the room available and comes back as the bytes written, hence the resize
    // after the call.
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return base::make_error(png.message());
    bytes.resize(size);
    return bytes;
}

base::Result<RgbaImage> decode_png(std::string_view file)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, file.data(), file.size()))
        return base::make_error(png.message());
    // Set between the two read calls: the first fills in the file's own format, and changing it
    // makes the second convert to RGBA. PNG_IMAGE_SIZE below depends on it too.
    png.image.format = PNG_FORMAT_RGBA;
    RgbaImage image{png.image.width, png.image.height, {}};
    image.pixels.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, image.pixels.data(), 0, nullptr))
        return base::make_error(png.message());
    return image;
}

} // namespace screenshot
