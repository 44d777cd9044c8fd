/*
 * Checks the steps around a screenshot that need no screen: the desktop scale from X resources,
 * monitor geometry in logical units, the limits of a cut, the PNG codec and the crop. Monitor
 * records made by monitor_at_scale are what monitor_at_origin searches. The codec and crop tests
 * share a generated image whose pixels reveal their place, so a shifted or swapped byte shows up.
 */
#include "screenshot/capture_commands.h"
#include "screenshot/monitors.h"
#include "screenshot/png_codec.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

namespace {

using screenshot::CutRect;
using screenshot::MonitorRecord;
using screenshot::PixelRect;

// 144 / 96 gives 1.5. The whole value has to be a positive number, so "192px", 0, -96 and nan all
// fall back to 1. Blanks around the name and the value are ignored, but the name itself must match
// exactly, which rules out "*Xft.dpi". When the entry is repeated the last one counts.
TEST(DesktopScale, IsXftDpiOver96OrOne)
{
    struct Case {
        std::string resources;
        double scale;
    };
    const std::vector<Case> cases = {
        {"Xft.dpi:\t192\n", 2.0},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.antialias:\t1\n", 1.5},
        {"Xft.dpi: 96", 1.0},
        {"  Xft.dpi  :  120.0  \n", 1.25},
        {"", 1.0},
        {"Xcursor.size:\t24\n", 1.0},
        {"Xft.dpi:\tlarge\n", 1.0},
        {"Xft.dpi:\t192px\n", 1.0},
        {"Xft.dpi:\t\n", 1.0},
        {"Xft.dpi:\t0\n", 1.0},
        {"Xft.dpi:\t-96\n", 1.0},
        {"Xft.dpi:\tnan\n", 1.0},
        {"*Xft.dpi:\t192\n", 1.0},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 2.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(screenshot::desktop_scale(c.resources), c.scale) << c.resources;
}

// Each of the four numbers is divided and cut by itself. The negative row separates cutting from
// rounding down: -1921 / 2 = -960.5 becomes -960, not -961.
TEST(MonitorAtScale, DividesScreenPixelsAndCutsTowardZero)
{
    struct Case {
        PixelRect pixels;
        double scale;
        PixelRect logical;
    };
    const std::vector<Case> cases = {
        {{3840, 0, 1920, 1080}, 2.0, {1920, 0, 960, 540}},
        {{0, 0, 1920, 1080}, 1.0, {0, 0, 1920, 1080}},
        {{1921, 1, 1921, 1081}, 2.0, {960, 0, 960, 540}},
        {{-1921, -3, 1280, 1024}, 2.0, {-960, -1, 640, 512}},
        {{1000, 0, 1000, 1000}, 1.5, {666, 0, 666, 666}},
    };
    for (const auto& c : cases) {
        auto monitor = screenshot::monitor_at_scale(c.pixels, c.scale);
        EXPECT_EQ(monitor.logical, c.logical) << c.pixels.x;
        EXPECT_EQ(monitor.pixels, c.pixels);
        // The record holds the scale as a float, so the expected value is narrowed before
        // comparing.
        EXPECT_FLOAT_EQ(monitor.scale_factor, static_cast<float>(c.scale));
    }
}

// The search uses logical origins: pixel x 1920 at scale 2 is found at 960, and 1920 itself finds
// nothing. A point inside a monitor is not enough, as (100, 100) shows. The last two records share
// an origin, so the earlier one must be returned, as a pointer into the caller's vector.
TEST(MonitorAtOrigin, TakesTheFirstExactOrigin)
{
    std::vector<MonitorRecord> monitors = {
        screenshot::monitor_at_scale({0, 0, 1920, 1080}, 2.0),
        screenshot::monitor_at_scale({1920, 0, 1920, 1080}, 2.0),
        screenshot::monitor_at_scale({1920, 0, 1280, 1024}, 2.0),
    };
    EXPECT_EQ(screenshot::monitor_at_origin(monitors, 0, 0), &monitors[0]);
    EXPECT_EQ(screenshot::monitor_at_origin(monitors, 960, 0), &monitors[1]);
    EXPECT_EQ(screenshot::monitor_at_origin(monitors, 1920, 0), nullptr);
    EXPECT_EQ(screenshot::monitor_at_origin(monitors, 100, 100), nullptr);
    EXPECT_EQ(screenshot::monitor_at_origin({}, 0, 0), nullptr);
}

// The size is cut to what remains after the corner: 1920 - 1900 = 20 and 1080 - 1000 = 80. The
// corner is checked before the size, so (0, 1080) with size 0 x 0 is reported as outside, not as
// empty. 4294967295 is the largest 32-bit value, where left + width would wrap to 0.
TEST(ClampCut, ClampsToTheImageOrSaysWhyNothingIsCut)
{
    struct Case {
        CutRect wanted;
        std::string outcome;  // "l,t,w,h" or the message
    };
    const std::vector<Case> cases = {
        {{1900, 1000, 100, 100}, "1900,1000,20,80"},
        {{0, 0, 1920, 1080}, "0,0,1920,1080"},
        {{10, 20, 30, 40}, "10,20,30,40"},
        {{0, 0, 4294967295u, 4294967295u}, "0,0,1920,1080"},
        {{1919, 1079, 5, 5}, "1919,1079,1,1"},
        {{1920, 0, 10, 10}, "cut rectangle (1920, 0) is outside the screenshot (1920x1080)"},
        {{0, 1080, 0, 0}, "cut rectangle (0, 1080) is outside the screenshot (1920x1080)"},
        {{4294967295u, 0, 1, 1}, "cut rectangle (4294967295, 0) is outside the screenshot (1920x1080)"},
        {{10, 10, 0, 5}, "cut rectangle is empty"},
        {{10, 10, 5, 0}, "cut rectangle is empty"},
    };
    for (const auto& c : cases) {
        auto cut = screenshot::clamp_cut(c.wanted, 1920, 1080);
        // Writes success and failure as one text, so a single comparison covers both.
        auto outcome = cut ? std::to_string(cut->left) + "," + std::to_string(cut->top) + "," +
                                 std::to_string(cut->width) + "," + std::to_string(cut->height)
                           : cut.error();
        EXPECT_EQ(outcome, c.outcome);
    }
}

// Red follows the column, green the row, blue both, and alpha varies too, so mixed-up channels or
// rows cannot go unnoticed. The products wrap at 256, but 7 and 13 are odd, so neither repeats
// within 256 columns or rows.
screenshot::RgbaImage pattern(std::uint32_t width, std::uint32_t height)
{
    screenshot::RgbaImage image{width, height, {}};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            image.pixels.insert(image.pixels.end(), {std::uint8_t(x * 7), std::uint8_t(y * 13),
                                                     std::uint8_t(x ^ y), std::uint8_t(255 - x)});
    return image;
}

// The FLEVEL bits of the first IDAT's zlib header: 0 fastest, 1 fast, 2 default, 3 best.
int zlib_level(const std::string& png)
{
    // The position is that of the chunk type. Its four letters are followed by the two zlib header
    // bytes, and the second of them, at +5, holds the level in its top two bits.
    auto idat = png.find("IDAT");
    EXPECT_NE(idat, std::string::npos);
    return static_cast<unsigned char>(png[idat + 5]) >> 6;
}

TEST(PngCodec, EncodesRgbaAtTheChosenSpeedAndReadsItBack)
{
    auto image = pattern(37, 23);
    for (auto speed : {screenshot::PngSpeed::fast, screenshot::PngSpeed::standard}) {
        auto png = screenshot::encode_png(image, speed);
        ASSERT_TRUE(png) << png.error();
        ASSERT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
        // The 8-byte signature and a 4-byte length come first, so the type is at 12 and the header
        // data at 16. Width and height take 8 bytes, which puts the bit depth at 24 and the colour
        // type at 25.
        EXPECT_EQ(png->substr(12, 4), "IHDR");
        EXPECT_EQ(static_cast<unsigned char>((*png)[24]), 8);  // bit depth
        EXPECT_EQ(static_cast<unsigned char>((*png)[25]), 6);  // colour type RGBA
        EXPECT_EQ(zlib_level(*png), speed == screenshot::PngSpeed::fast ? 1 : 2);
        auto decoded = screenshot::decode_png(*png);
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(decoded->width, 37u);
        EXPECT_EQ(decoded->height, 23u);
        EXPECT_EQ(decoded->pixels, image.pixels);
    }
}

TEST(PngCodec, ConvertsOtherLayoutsToRgbaAndRefusesWhatIsNoPng)
{
    // A 2 x 1 grey PNG (colour type 0), built by hand.
    auto chunk = [](std::string kind, std::string data) {
        auto be32 = [](std::uint32_t v) {
            return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        };
        // The checksum covers type and data, while the length counts the data alone.
        std::string body = kind + data;
        auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
        return be32(data.size()) + body + be32(crc);
    };
    // One row: filter byte 0, then the two grey pixels. The explicit length is needed because the
    // leading zero byte would otherwise end the string.
    std::string rows("\0\x10\xf0", 3);
    std::string compressed(compressBound(rows.size()), '\0');
    // Goes in as the room available and comes back as the bytes used, to which the buffer is then
    // cut.
    uLongf size = compressed.size();
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(compressed.data()), &size,
                       reinterpret_cast<const Bytef*>(rows.data()), rows.size()),
              Z_OK);
    compressed.resize(size);
    // Width 2, height 1, 8 bits per sample and colour type 0, followed by zeros for compression,
    // filter and interlacing.
    std::string ihdr("\0\0\0\x02\0\0\0\x01\x08\0\0\0\0", 13);
    std::string grey = std::string("\x89PNG\r\n\x1a\n") + chunk("IHDR", ihdr) + chunk("IDAT", compressed) +
                       chunk("IEND", "");
    auto decoded = screenshot::decode_png(grey);
    ASSERT_TRUE(decoded) << decoded.error();
    // Each grey value is repeated for red, green and blue, with full alpha added.
    EXPECT_EQ(decoded->pixels, (std::vector<std::uint8_t>{0x10, 0x10, 0x10, 0xff, 0xf0, 0xf0, 0xf0, 0xff}));

    auto refused = screenshot::decode_png("not a png at all");
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().empty());
}

TEST(Crop, CopiesTheRectangleRowByRow)
{
    auto image = pattern(10, 8);
    auto cut = screenshot::crop(image, 3, 2, 4, 5);
    // Guards the indexing below: 4 x 5 pixels of 4 bytes make 80.
    ASSERT_EQ(cut.pixels.size(), 4u * 5 * 4);
    // The cut starts at column 3, row 2 of a 10-pixel-wide image, so its first byte is source byte
    // (2 * 10 + 3) * 4 = 92.
    for (std::uint32_t y = 0; y < 5; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(cut.pixels[(y * 4 + x) * 4 + c], image.pixels[((y + 2) * 10 + x + 3) * 4 + c]);
}

} // namespace
