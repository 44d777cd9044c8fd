/*
 * Saves a picture of one monitor as a PNG file and later cuts a rectangle out of that file; the
 * disk is the only link between the two steps. screenshot() chooses a monitor, captures, encodes
 * and writes, while cut_image() reads the file back, decodes, clamps, crops and writes. Both
 * delete their old output before they capture or decode, so that an old picture does not hide a
 * later failure. Errors come up as base::Result to these two functions, which print them and
 * return.
 */
#include "screenshot/capture_commands.h"

#include "base/debug_text.h"
#include "base/file_io.h"
#include "base/unique_fd.h"
#include "screenshot/png_codec.h"
#include "screenshot/screen_capture.h"
#include "shell/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace screenshot {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivateDir = 0700;
constexpr mode_t kPrivateFile = 0600;

void report(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The operating system's error with its code and name, e.g.
// "Permission denied (os error 13, EACCES)".
std::string os_error(int err)
{
    // Null for a number the C library does not know; the name is then left out of the message.
    const char* name = strerrorname_np(err);
    return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + (name ? std::string(", ") + name : "") +
           ")";
}

// False for every failure of stat(), so a path behind a closed folder counts the same as a missing
// one.
bool metadata_readable(const fs::path& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0;
}

// Creates the folder and every missing parent, each private to the user.
base::Result<void> create_private_dirs(const fs::path& dir)
{
    // Grows by one component per turn: "/a/b" tries "/", "/a" and "/a/b" in that order, since
    // mkdir() creates only the last component of its path.
    fs::path prefix;
    for (const auto& part : dir) {
        prefix /= part;
        // EEXIST is the usual answer for the upper folders. They keep the mode they have; only
        // folders created here get 0700.
        if (::mkdir(prefix.c_str(), kPrivateDir) != 0 && errno != EEXIST)
            return base::make_error(prefix.string() + ": " + os_error(errno));
    }
    return {};
}

// Creates or truncates the file, readable and writable by the user only.
base::Result<void> write_private_file(const fs::path& path, std::string_view bytes)
{
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link, so the truncation
    // cannot hit the link's target.
    base::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kPrivateFile));
    if (!fd)
        return base::make_error(path.string() + ": " + os_error(errno));
    // The mode given to open() counts only when the file is created. fchmod() sets it on a file
    // that already existed too, and does so before the first byte is written.
    if (::fchmod(fd.get(), kPrivateFile) != 0 || !base::file_io::write_fully(fd.get(), bytes))
        return base::make_error(path.string() + ": " + os_error(errno));
    return {};
}

base::Result<std::string> read_file(const fs::path& path)
{
    base::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string bytes;
    if (!fd || !base::file_io::read_to_end(fd.get(), bytes))
        return base::make_error(path.string() + ": " + std::strerror(errno));
    return bytes;
}

// The result is ignored because a missing file is an ordinary case, as on the first run.
void remove_quietly(const fs::path& path) { ::unlink(path.c_str()); }

} // namespace

fs::path ocr_images_dir() { return shell::paths::cache_dir() / "ocr_images"; }

const MonitorRecord* monitor_at_origin(const std::vector<MonitorRecord>& monitors, std::int32_t x, std::int32_t y)
{
    // The match is exact and in logical pixels: a monitor starting at screen pixel 1920 with scale
    // 1.5 is found at x = 1280, not at 1920.
    for (const auto& monitor : monitors)
        if (monitor.logical.x == x && monitor.logical.y == y)
            return &monitor;
    return nullptr;
}

base::Result<CutRect> clamp_cut(CutRect wanted, std::uint32_t image_width, std::uint32_t image_height)
{
    // Must come before the subtractions below: they are unsigned, and a left edge beyond the image
    // would wrap to a huge remaining width.
    if (!(wanted.left < image_width && wanted.top < image_height))
        return base::make_error("cut rectangle (" + std::to_string(wanted.left) + ", " + std::to_string(wanted.top) +
                                 ") is outside the screenshot (" + std::to_string(image_width) + "x" +
                                 std::to_string(image_height) + ")");
    // In an image 1920 wide, a cut at left 1800 with width 300 gets min(300, 120) = 120. Comparing
    // with the remaining space avoids left + width, which could overflow.
    CutRect cut{wanted.left, wanted.top, std::min(wanted.width, image_width - wanted.left),
                std::min(wanted.height, image_height - wanted.top)};
    // At least one pixel remains in each direction here, so only a requested width or height of 0
    // leads to this error.
    if (cut.width == 0 || cut.height == 0)
        return base::make_error("cut rectangle is empty");
    return cut;
}

void screenshot(std::int32_t x, std::int32_t y)
{
    auto monitors = list_monitors();
    if (!monitors) {
        report("Failed to get screens: " + monitors.error());
        return;
    }
    const MonitorRecord* monitor = monitor_at_origin(*monitors, x, y);
    if (!monitor) {
        report("No screen found at (" + std::to_string(x) + ", " + std::to_string(y) +
               "), falling back to the first screen");
        if (monitors->empty()) {
            report("No screens available");
            return;
        }
        // Points into the monitors vector, which therefore has to stay unchanged until the capture
        // is done.
        monitor = &monitors->front();
    }

    auto dir = ocr_images_dir();
    if (!metadata_readable(dir)) {
        if (auto created = create_private_dirs(dir); !created) {
            report("Failed to create ocr_images directory: " + created.error());
            return;
        }
    }
    auto file = dir / "fullscreen.png";
    remove_quietly(file);

    auto image = capture_monitor(*monitor);
    if (!image) {
        report("Failed to capture screen: " + image.error());
        return;
    }
    auto png = encode_png(*image, PngSpeed::fast);
    if (!png) {
        report("Failed to convert image to PNG: " + png.error());
        return;
    }
    if (auto written = write_private_file(file, *png); !written)
        report("Failed to write screenshot file: " + written.error());
}

void cut_image(CutRect wanted)
{
    auto dir = ocr_images_dir();
    auto cut_file = dir / "cut.png";
    remove_quietly(cut_file);
    auto fullscreen = dir / "fullscreen.png";
    if (!metadata_readable(fullscreen)) {
        report("fullscreen.png does not exist, cannot cut image");
        return;
    }
    auto bytes = read_file(fullscreen);
    // A read error is passed on as a decode result, so both kinds of failure share the report
    // below.
    auto image = bytes ? decode_png(*bytes) : base::Result<RgbaImage>(base::make_error(bytes.error()));
    if (!image) {
        report("error: " + image.error());
        return;
    }
    auto cut = clamp_cut(wanted, image->width, image->height);
    if (!cut) {
        report(cut.error());
        return;
    }
    // crop() does not check its bounds; the rectangle from clamp_cut() is what keeps it inside the
    // image.
    auto png = encode_png(crop(*image, cut->left, cut->top, cut->width, cut->height), PngSpeed::standard);
    auto saved = png ? write_private_file(cut_file, *png) : base::Result<void>(base::make_error(png.error()));
    if (!saved)
        report(base::quoted(saved.error()));
}

} // namespace screenshot
