/*
 * Runs the copy chord as a callback of the clipboard capture; the callback refers to the local
 * simulator, so it must not be kept beyond the call.
 */
#include "utils/selection.h"

#include "utils/clipboard_capture.h"
#include "utils/key_chords.h"

namespace utils {

std::mutex COPY_PASTE_LOCKER;

base::Result<void> copy_selection(KeySimulator& keys) { return control_chord(keys, COPY_PASTE_LOCKER, "c"); }

base::Result<std::string> get_selected_text()
{
    auto keys = utils::KeySimulator::open();
    if (!keys)
        return base::make_error(keys.error());
    return utils::capture_through_clipboard([&] { return copy_selection(*keys); });
}

} // namespace utils
