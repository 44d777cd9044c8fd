/*
 * Lists the X server's active monitors over a connection opened for the call. list_monitors()
 * first makes sure that RandR can answer, then reads one desktop scale from the root window's
 * resources and applies it to every monitor. A failed request ends the call with an error, whereas
 * a missing or unusable dpi value just means scale 1.
 */
#include "screenshot/monitors.h"

#include "base/unicode_text.h"
#include "utils/xcb_connection.h"

#include <xcb/randr.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace screenshot {
namespace {

constexpr double kBaseDpi = 96.0;

// The value of the last "Xft.dpi:" line, if any.
std::string_view xft_dpi_value(std::string_view resources)
{
    // A view into the caller's text, not a copy. Each matching line overwrites it, which is how
    // the last one wins.
    std::string_view value;
    while (!resources.empty()) {
        auto end = resources.find('\n');
        auto line = resources.substr(0, end);
        // A last line without a newline takes the whole rest with it, which ends the loop.
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        auto colon = line.find(':');
        if (colon != std::string_view::npos && base::trim_white_space(line.substr(0, colon)) == "Xft.dpi")
            value = base::trim_white_space(line.substr(colon + 1));
    }
    return value;
}

// Truncation goes toward zero on both sides of the origin: at scale 1.5, 1921 becomes 1280 and
// -1921 becomes -1280, where rounding down would give -1281.
std::int32_t logical(std::int32_t pixels, double scale) { return static_cast<std::int32_t>(std::trunc(pixels / scale)); }
std::uint32_t logical(std::uint32_t pixels, double scale)
{
    return static_cast<std::uint32_t>(std::trunc(pixels / scale));
}

base::Result<double> read_desktop_scale(const utils::XcbConnection& connection, xcb_window_t root)
{
    auto resources = connection.read_property(root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);
    if (!resources)
        return base::make_error(resources.error());
    return desktop_scale(std::string_view(reinterpret_cast<const char*>(resources->data()), resources->size()));
}

} // namespace

double desktop_scale(std::string_view resources)
{
    // Copied because strtod() needs a terminating null, which a view does not promise.
    std::string value(xft_dpi_value(resources));
    if (value.empty())
        return 1.0;
    // strtod() stops at the first character it cannot use, so the number counts only if that is
    // the end of the text: "120" gives 120 / 96 = 1.25, but "120dpi" gives 1.
    char* end = nullptr;
    double dpi = std::strtod(value.c_str(), &end);
    // A zero or negative dpi would scale every monitor to nothing or turn it over.
    if (end != value.c_str() + value.size() || !std::isfinite(dpi) || dpi <= 0)
        return 1.0;
    return dpi / kBaseDpi;
}

MonitorRecord monitor_at_scale(PixelRect pixels, double scale)
{
    // Each value is cut on its own: 1366x768 at scale 1.25 becomes 1092x614, from 1092.8 and
    // 614.4.
    PixelRect shown{logical(pixels.x, scale), logical(pixels.y, scale), logical(pixels.width, scale),
                    logical(pixels.height, scale)};
    return MonitorRecord{shown, pixels, static_cast<float>(scale)};
}

base::Result<std::vector<MonitorRecord>> list_monitors()
{
    auto connection = utils::XcbConnection::connect_with_screen();
    if (!connection)
        return base::make_error(connection.error());
    xcb_screen_t* screen = connection->screen();
    xcb_connection_t* c = connection->get();

    // The reply belongs to the connection's cache and must not be freed, unlike the replies held
    // by XcbReply.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return base::make_error("the X server has no RandR extension");
    xcb_generic_error_t* error = nullptr;
    // Monitors came with RandR 1.5; the server answers the version it speaks.
    utils::XcbReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), &error));
    if (!version)
        return connection->request_failure(error, "RRQueryVersion");
    // 1.4 is refused, while 1.5 and any 2.x pass.
    if (version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
        return base::make_error("the X server's RandR " + std::to_string(version->major_version) + "." +
                                 std::to_string(version->minor_version) + " lists no monitors (1.5 needed)");

    auto scale = read_desktop_scale(*connection, screen->root);
    if (!scale)
        return base::make_error(scale.error());

    // The last argument, 1, limits the answer to active monitors.
    utils::XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, screen->root, 1), &error));
    if (!reply)
        return connection->request_failure(error, "RRGetMonitors");
    std::vector<MonitorRecord> monitors;
    // The iterator walks inside the reply's memory, so the reply must outlive the loop. No
    // monitors gives an empty list, not an error.
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it))
        monitors.push_back(monitor_at_scale({it.data->x, it.data->y, it.data->width, it.data->height}, *scale));
    return monitors;
}

} // namespace screenshot
