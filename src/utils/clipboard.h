// The X11 CLIPBOARD selection, through a service of our own that runs on its
// own thread and X connection (GTK's clipboard is bound to the GUI thread).
// Open a Clipboard handle from any thread; its calls block until the X
// exchange is done. What we write is served (TARGETS, TIMESTAMP, MULTIPLE,
// UTF8_STRING, STRING, TEXT, text/plain;charset=utf-8, image/png; INCR for
// large contents) for as long as we own the selection, whether or not a
// clipboard manager runs; hand_over_clipboard() offers it to a clipboard
// manager, after a capture has put the user's content back and before the
// process ends.
#pragma once

#include "base/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace utils {

// An image as the clipboard carries it: the bytes of its image/png form,
// handed back unchanged.
struct ClipboardImage {
    std::vector<std::uint8_t> png;
};

class ClipboardService;

class Clipboard {
public:
    // Starts the service on first use; fails when the X display cannot be reached.
    static base::Result<Clipboard> open();

    // The selection as text (UTF8_STRING, else STRING); an error when no one
    // owns it or it has no text form.
    base::Result<std::string> read_text() const;
    // The selection's image/png form.
    base::Result<ClipboardImage> read_image() const;

    // Take the selection with this content; returns once we own it.
    base::Result<void> write_text(std::string text) const;
    base::Result<void> write_image(ClipboardImage image) const;
    // Leave the selection with no owner.
    base::Result<void> clear() const;

private:
    explicit Clipboard(std::shared_ptr<ClipboardService> service) : service_(std::move(service)) {}

    std::shared_ptr<ClipboardService> service_;
};

// When we own the selection and a clipboard manager runs, asks it to take a
// copy (SAVE_TARGETS), waiting at most 100 ms.
void hand_over_clipboard();

} // namespace utils
