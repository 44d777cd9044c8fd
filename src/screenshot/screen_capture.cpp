/*
 * Reads one monitor's rectangle from the X root window and converts it to RGBA bytes. The server's
 * reply is raw, so capture_monitor() looks up the visual for the colour masks and the pixmap
 * format for the pixel size and row padding. Format and length are checked before the loop, which
 * then reads the data without further tests. pixel_at() joins the bytes of a pixel and three
 * Channel objects split it into colours.
 */
#include "screenshot/screen_capture.h"

#include "utils/xcb_connection.h"

#include <bit>
#include <string>

namespace screenshot {
namespace {

// How one colour channel sits in a pixel value.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Assumes that the mask's bits are adjacent: 0xF800 gives shift 11 and 5 bits.
    explicit Channel(std::uint32_t m) : mask(m), shift(std::countr_zero(m)), bits(std::popcount(m)) {}

    std::uint8_t of(std::uint32_t pixel) const
    {
        // An empty mask would make the divisor below 0.
        if (bits == 0)
            return 0;
        std::uint32_t value = (pixel & mask) >> shift;
        std::uint32_t top = (std::uint32_t(1) << bits) - 1;
        // Scales to 0..255, with half the divisor added for rounding: a 5-bit 16 gives (4080 + 15)
        // / 31 = 132, and 31 gives 255. An 8-bit value comes out unchanged.
        return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
    }
};

// Visuals are grouped by depth, so each depth's list is searched. The result points into the
// connection's setup data and is valid only while the connection lives.
const xcb_visualtype_t* find_visual(const xcb_screen_t* screen, xcb_visualid_t id)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == id)
                return visuals.data;
    return nullptr;
}

// Depth is not the storage size: pixels of depth 24 commonly take 32 bits, and only the format
// tells.
const xcb_format_t* find_format(const xcb_setup_t* setup, std::uint8_t depth)
{
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data;
    return nullptr;
}

std::uint32_t pixel_at(const std::uint8_t* at, int bytes, bool most_significant_first)
{
    std::uint32_t pixel = 0;
    for (int i = 0; i < bytes; ++i) {
        std::uint32_t byte = at[i];
        // The bytes 0x11 0x22 become 0x1122 with the most significant byte first and 0x2211
        // otherwise, whatever the byte order of this machine.
        pixel |= most_significant_first ? byte << (8 * (bytes - 1 - i)) : byte << (8 * i);
    }
    return pixel;
}

} // namespace

base::Result<RgbaImage> capture_monitor(const MonitorRecord& monitor)
{
    const PixelRect& rect = monitor.pixels;
    // The request carries sizes in 16 bits; a width of 0x10000 would turn into 0 in the cast
    // below.
    if (rect.width == 0 || rect.height == 0 || rect.width > 0xFFFF || rect.height > 0xFFFF)
        return base::make_error("the monitor's size " + std::to_string(rect.width) + "x" +
                                 std::to_string(rect.height) + " cannot be read from the screen");
    auto connection = utils::XcbConnection::connect_with_screen();
    if (!connection)
        return base::make_error(connection.error());
    xcb_screen_t* screen = connection->screen();
    xcb_connection_t* c = connection->get();

    xcb_generic_error_t* error = nullptr;
    // The Z format delivers whole pixel values, and the mask of all ones asks for every bit plane.
    utils::XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(rect.x),
                      static_cast<std::int16_t>(rect.y), static_cast<std::uint16_t>(rect.width),
                      static_cast<std::uint16_t>(rect.height), ~std::uint32_t(0)),
        &error));
    if (!reply)
        return connection->request_failure(error, "GetImage");

    const xcb_setup_t* setup = xcb_get_setup(c);
    // A reply that names no visual is read with that of the root window.
    const xcb_visualtype_t* visual = find_visual(screen, reply->visual ? reply->visual : screen->root_visual);
    const xcb_format_t* format = find_format(setup, reply->depth);
    // The decoding below needs fixed colour masks, which true colour provides, and whole bytes
    // that fit the 32-bit pixel value.
    if (!visual || !format || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || format->bits_per_pixel % 8 != 0 ||
        format->bits_per_pixel < 16 || format->bits_per_pixel > 32)
        return base::make_error("the screen's pixel format (depth " + std::to_string(reply->depth) +
                                 ") is not a true-colour format of 16 to 32 bits");

    int bytes_per_pixel = format->bits_per_pixel / 8;
    std::size_t pad_bytes = format->scanline_pad / 8;
    // Rows are padded to the server's unit: 1366 pixels of 3 bytes are 4098 bytes, which a 4-byte
    // unit rounds up to 4100.
    std::size_t stride = (std::size_t(rect.width) * bytes_per_pixel + pad_bytes - 1) / pad_bytes * pad_bytes;
    auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply.get()));
    // Keeps the loop from reading past the reply's data.
    if (length < stride * rect.height)
        return base::make_error("the X server sent a short image");

    const std::uint8_t* data = xcb_get_image_data(reply.get());
    bool most_significant_first = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    Channel red(visual->red_mask), green(visual->green_mask), blue(visual->blue_mask);
    RgbaImage image{rect.width, rect.height, std::vector<std::uint8_t>(std::size_t(rect.width) * rect.height * 4)};
    auto* out = image.pixels.data();
    for (std::uint32_t y = 0; y < rect.height; ++y) {
        const std::uint8_t* row = data + y * stride;
        for (std::uint32_t x = 0; x < rect.width; ++x) {
            // Bits outside the three masks are dropped, so alpha is written as 0xFF instead of
            // being taken from the pixel.
            std::uint32_t pixel = pixel_at(row + std::size_t(x) * bytes_per_pixel, bytes_per_pixel, most_significant_first);
            *out++ = red.of(pixel);
            *out++ = green.of(pixel);
            *out++ = blue.of(pixel);
            *out++ = 0xFF;
        }
    }
    return image;
}

} // namespace screenshot
