// A small owner of one libxcb connection with the few requests our desktop
// code shares: connecting to the display named by the environment, interning
// atoms, reading window properties, and readable texts for libxcb's failures.
#pragma once

#include "base/result.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace utils {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// A reply or event of libxcb, freed with free().
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The text for one of libxcb's connection error codes.
std::string xcb_connection_error_text(int code);

// The text for an X protocol error.
std::string xcb_request_error_text(const xcb_generic_error_t& error);

class XcbConnection {
public:
    // Connects to the display named by DISPLAY.
    static base::Result<XcbConnection> connect();
    // As connect(), and fails unless the display has its default screen, so
    // that screen() is never null afterwards.
    static base::Result<XcbConnection> connect_with_screen();

    XcbConnection(XcbConnection&& other) noexcept;
    XcbConnection& operator=(XcbConnection&&) = delete;
    XcbConnection(const XcbConnection&) = delete;
    ~XcbConnection();

    xcb_connection_t* get() const { return connection_; }
    int preferred_screen() const { return preferred_screen_; }

    // The screen at the preferred screen number, or null when the setup lists fewer roots.
    xcb_screen_t* screen() const;

    // The text of the connection's failure, when it has failed.
    base::Result<void> check() const;

    base::Result<xcb_atom_t> intern_atom(std::string_view name, bool only_if_exists = false) const;

    // The property's raw bytes (whole), or an empty vector when it is not set
    // or of another type; XCB_ATOM_ANY accepts every type.
    base::Result<std::vector<std::uint8_t>> read_property(xcb_window_t window, xcb_atom_t property,
                                                           xcb_atom_t type) const;

    // Waits until the server has handled every request sent so far.
    base::Result<void> round_trip() const;

    // Why a request's reply did not come: its X error (freed here) when there
    // is one, else the connection's failure.
    base::Error request_failure(xcb_generic_error_t* error, std::string_view request) const;

private:
    XcbConnection(xcb_connection_t* connection, int screen) : connection_(connection), preferred_screen_(screen) {}

    xcb_connection_t* connection_ = nullptr;
    int preferred_screen_ = 0;
};

} // namespace utils
