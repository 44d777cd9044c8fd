// Capture of the text selected in the window holding the keyboard focus,
// through a simulated copy and the clipboard: the clipboard's text and image
// are set aside, an empty marker is written, the copy chord is sent, the
// clipboard is read back, and the earlier content is put back (its text, else
// its image, else the clipboard is cleared) and handed to a clipboard manager
// when one runs. A blank read-back counts as
// nothing selected. Whole captures run one at a time, so two never read each
// other's marker as the content to put back.
#pragma once

#include "base/result.h"
#include "utils/key_simulator.h"

#include <functional>
#include <string>

namespace utils {

// The shared steps; `send_copy` runs 50 ms after the marker is written, and
// the clipboard is read back 100 ms after it. The earlier content is put back
// on every path once the marker is written.
base::Result<std::string> capture_through_clipboard(const std::function<base::Result<void>()>& send_copy);

// The writing session's capture: prints a diagnostic line, sends `copy`, and
// clicks Right arrow afterwards when `cancel_select` is true.
base::Result<std::string> get_selected_text_by_clipboard(KeySimulator& keys, bool cancel_select);

} // namespace utils
